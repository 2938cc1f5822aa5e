#include "platform/client_picture.h"

#include "display/painters.h"
#include "platform/client_image.h"

namespace quovel {

QImage renderClientPicture(const CaseDocument& document) {
    ClientImage client(kClientWidth, kClientHeight);  // erased, as the first repaint left it
    showTable(client, document);
    showGraph(client, document);
    return client.image();
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/client_picture.h"

#include "display/painters.h"

namespace quovel {

QImage renderClientPicture(const CaseDocument& document, Language language) {
    ClientImage client(kClientWidth, kClientHeight);  // erased, as the first repaint left it
    showTable(client, document, language);
    showGraph(client, document, language);
    return client.image();
}

void warmScreenGlyphs(ClientImage& client, Language language) {
    // Labels come with any results; these figures hold every character a cell can hold.
    ScenarioValues figures;
    const double samples[] = {1234567, 8909, -1, 2.5e14, -3.6e14};
    for (std::size_t k = 0; k < std::size(samples); ++k) figures.values[k] = samples[k];
    CaseDocument document;
    document.grid = fillResultGrid(figures);
    document.noResults = false;
    showTable(client, document, language);
    showGraph(client, document, language);
    client.erase();
}

}  // namespace quovel

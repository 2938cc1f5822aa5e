// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A device context that draws nothing and writes down every call, with the objects it hands
// out, so that tests can compare a painter's calls and the state it leaves behind.

#include <map>
#include <string>
#include <vector>

#include "display/client_surface.h"
#include "display/device_context.h"
#include "platform/cp932.h"

namespace quovel {

inline std::string str(Colour c) {
    return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

// Gives the four edges in the order left, top, right, bottom, not a width and height, so expected
// call lines must be written the same way.
inline std::string str(const Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

class RecordingDeviceContext : public DeviceContext {
public:
    enum class Kind { kBrush, kPen };
    struct Object {
        Kind kind;
        Colour colour;
        // Stays false for everything create() adds. Only the two entries that live starts with set
        // it, and deleteObject() refuses those.
        bool stock = false;
    };
    struct Fill {
        Rect rect;
        Colour colour;
        // Lets a test compare the whole fills vector with an expected list.
        bool operator==(const Fill&) const = default;
    };
    struct Text {
        int x;
        int y;
        int count;
        std::string bytes;  // the count bytes as passed
    };

    static constexpr DcObject kStockBrush{1};
    static constexpr DcObject kStockPen{2};

    // The calls, one line each: "brush #3 (0,0,255)", "select #3 -> #1", "text 40 320 8 譲渡収入".
    std::vector<std::string> calls;
    // Keeps the brush's colour rather than its handle, so an entry still reads correctly after the
    // painter deletes the brush.
    std::vector<Fill> fills;
    std::vector<Text> texts;
    // Faults: deleting a selected, unknown or stock object; selecting or filling with an unknown one.
    std::vector<std::string> misuse;

    // Must start with exactly these two stock objects, because leaked() subtracts 2 from the size.
    std::map<DcObject, Object> live = {{kStockBrush, {Kind::kBrush, colours::kWhite, true}},
                                       {kStockPen, {Kind::kPen, colours::kBlack, true}}};
    // The current selection, one slot per kind. A painter that restores what it selected leaves
    // both at the stock handles.
    DcObject brush = kStockBrush;
    DcObject pen = kStockPen;
    // Not what any painter sets, so that the state left behind is the painter's own.
    BackgroundMode mode = BackgroundMode::kTransparent;
    Colour background{1, 2, 3};
    Colour textColour{4, 5, 6};
    int x = -1;
    int y = -1;

    // Handles start at 3 and go up by one, so after #3 and #4 next_ is 5 and this gives 2.
    // Deleting objects does not lower it.
    int created() const { return next_ - 3; }
    // Objects the painters made and did not delete.
    int leaked() const { return static_cast<int>(live.size()) - 2; }

    DcObject createSolidBrush(Colour colour) override { return create(Kind::kBrush, colour, "brush"); }
    DcObject createPen(Colour colour) override { return create(Kind::kPen, colour, "pen"); }

    // The object's kind decides which slot it replaces, and the previous handle of that slot is
    // returned so that the painter can select it back. An unknown handle is noted as misuse and
    // leaves both slots as they were.
    DcObject select(DcObject object) override {
        const auto it = live.find(object);
        if (it == live.end()) {
            misuse.push_back("select of unknown " + id(object));
            calls.push_back("select " + id(object) + " -> #0");
            return DcObject::kNone;
        }
        DcObject& current = it->second.kind == Kind::kBrush ? brush : pen;
        const DcObject previous = current;
        current = object;
        calls.push_back("select " + id(object) + " -> " + id(previous));
        return previous;
    }

    // The call is logged even when it is refused. A refused object stays in live, so a brush
    // deleted while still selected also counts in leaked().
    bool deleteObject(DcObject object) override {
        calls.push_back("delete " + id(object));
        const auto it = live.find(object);
        // The end check has to come first, since the stock test dereferences the iterator.
        if (it == live.end() || it->second.stock || object == brush || object == pen) {
            misuse.push_back("delete of " + id(object));
            return false;
        }
        live.erase(it);
        return true;
    }

    void fillRect(const Rect& rect, DcObject object) override {
        calls.push_back("fillRect " + str(rect) + " " + id(object));
        const auto it = live.find(object);
        // A pen is refused here as well as an unknown handle. The call is then in calls and misuse
        // but not in fills.
        if (it == live.end() || it->second.kind != Kind::kBrush) {
            misuse.push_back("fill with " + id(object));
            return;
        }
        fills.push_back({rect, it->second.colour});
    }

    void rectangle(const Rect& rect) override { calls.push_back("rectangle " + str(rect)); }
    void moveTo(int toX, int toY) override {
        x = toX;
        y = toY;
        calls.push_back("moveTo " + std::to_string(x) + " " + std::to_string(y));
    }
    void lineTo(int toX, int toY) override {
        x = toX;
        y = toY;
        calls.push_back("lineTo " + std::to_string(x) + " " + std::to_string(y));
    }

    void setBackgroundMode(BackgroundMode m) override {
        mode = m;
        calls.push_back(m == BackgroundMode::kOpaque ? "mode opaque" : "mode transparent");
    }
    void setBackgroundColour(Colour c) override {
        background = c;
        calls.push_back("background " + str(c));
    }
    void setTextColour(Colour c) override {
        textColour = c;
        calls.push_back("textColour " + str(c));
    }
    void textOut(int atX, int atY, const char* text, int count) override {
        // Reads exactly count bytes, so the text needs no terminator. A negative count is recorded
        // as passed, but with empty bytes.
        texts.push_back({atX, atY, count, std::string(text, static_cast<std::size_t>(count > 0 ? count : 0))});
        calls.push_back("text " + std::to_string(atX) + " " + std::to_string(atY) + " " + std::to_string(count) + " " +
                        decodeCp932(std::string_view(text, static_cast<std::size_t>(count > 0 ? count : 0))));
    }

private:
    static std::string id(DcObject object) { return "#" + std::to_string(static_cast<std::uint32_t>(object)); }

    DcObject create(Kind kind, Colour colour, const char* what) {
        // Numbers are never reused, so a handle kept after its deletion is not found in live and
        // shows up as misuse instead of passing for a newer object.
        const DcObject object{next_++};
        live[object] = {kind, colour};
        calls.push_back(std::string(what) + " " + id(object) + " " + str(colour));
        return object;
    }

    std::uint32_t next_ = 3;
};

// Lends one recording context and counts the loans.
class RecordingSurface : public ClientSurface {
public:
    // The same context serves each loan, so its calls and state add up across several paints.
    RecordingDeviceContext dc;
    int lent = 0;
    int returned = 0;

    DeviceContext& getDc() override {
        ++lent;
        return dc;
    }
    void releaseDc(DeviceContext& given) override {
        // Only this surface's own context counts, compared by address. Balanced use leaves
        // returned equal to lent.
        if (&given == &dc) ++returned;
    }
};

}  // namespace quovel

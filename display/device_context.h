// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing operations the painters use, after the old platform's device context: objects
// are created, selected (which hands back the one that was current), used and deleted by the
// caller. platform/ provides one over Qt; the tests record the calls.

#include <cstdint>

namespace quovel {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

namespace colours {
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlue{0, 0, 255};
inline constexpr Colour kYellow{255, 255, 0};
inline constexpr Colour kGreen{0, 255, 0};
inline constexpr Colour kCyan{0, 255, 255};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kMagenta{255, 0, 255};
}  // namespace colours

// Pixels with left <= x < right and top <= y < bottom.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

// A brush or pen owned by the context. kNone is what a failed operation hands back.
enum class DcObject : std::uint32_t { kNone = 0 };

enum class BackgroundMode { kTransparent, kOpaque };

class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    virtual DcObject createSolidBrush(Colour colour) = 0;
    virtual DcObject createPen(Colour colour) = 0;  // solid, one pixel wide
    // Makes a brush or pen current; returns the one of the same kind that was current.
    virtual DcObject select(DcObject object) = 0;
    // Only an object that is not selected can be deleted.
    virtual bool deleteObject(DcObject object) = 0;

    virtual void fillRect(const Rect& rect, DcObject brush) = 0;
    // Outline in the current pen, inside in the current brush, within the same box as fillRect.
    virtual void rectangle(const Rect& rect) = 0;
    virtual void moveTo(int x, int y) = 0;
    // From the current position up to but not including (x, y), which becomes current.
    virtual void lineTo(int x, int y) = 0;

    virtual void setBackgroundMode(BackgroundMode mode) = 0;
    virtual void setBackgroundColour(Colour colour) = 0;
    virtual void setTextColour(Colour colour) = 0;
    // count bytes of code page 932 text; (x, y) is the top-left corner of the first cell.
    virtual void textOut(int x, int y, const char* text, int count) = 0;
};

}  // namespace quovel

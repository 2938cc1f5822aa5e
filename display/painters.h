// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results table (the band 0-611 x 0-179) and the comparison graph (the panel 0-611 x
// 181-339) of the main window. Both draw nothing at all while the document has no results
// and leave every brush and pen of the context as they found it.

#include "display/client_surface.h"
#include "display/device_context.h"
#include "display/labels.h"
#include "document/case_document.h"

namespace quovel {

// The labels are those of language; the figures and the geometry are the same in each.

// Leaves the context opaque, blue behind text, black text.
void paintTable(DeviceContext& dc, const CaseDocument& document, Language language = Language::Japanese);

// Leaves the context opaque, blue behind text, white text, position (612, 291).
void paintGraph(DeviceContext& dc, const CaseDocument& document, Language language = Language::Japanese);

// A cell text as the graph reads it back: the way the C library reads a number (leading blanks,
// a sign, digits, an exponent) but without depending on the locale's decimal point. No number
// reads as 0.
double readCellFigure(const FieldText& cell);

// The revenue bar and the four tax bars, placed from the graph's top-left corner.
void paintBars(DeviceContext& dc, const CaseDocument& document, int originX, int originY);

// Outside a repaint: on a context lent by the surface, given back at once.
void showTable(ClientSurface& window, const CaseDocument& document, Language language = Language::Japanese);
void showGraph(ClientSurface& window, const CaseDocument& document, Language language = Language::Japanese);

}  // namespace quovel

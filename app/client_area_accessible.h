// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client area for assistive technology. Its pixels say nothing to a screen reader, so the
// area offers the painted results table as a table (four regime columns, five rows, their
// headings) and the painted graph as a list of its bars, each as they show now.

namespace quovel {

class ClientArea;

// Once is enough; more calls do no harm.
void installClientAreaAccessibility();

// The results command painted the table: its cells and the area's name changed.
void announceTableChanged(ClientArea* area);
// The graph was painted from other figures than before.
void announceGraphChanged(ClientArea* area);

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Returns the heap's free pages to the system. The start reads files and builds lines through
// buffers it frees again; without this, the allocator keeps their pages for the whole run.
void GiveBackFreeMemory();

// How the process treats memory it frees.
#pragma once

namespace tarnel {

// Keeps memory the process frees for its next use instead of handing it back to the system at
// once. A recalculation of a large project uses tens of MB of working arrays; handed back, they
// are faulted in again, page by page, by the next recalculation. Call once, at start.
void keepFreedMemory();

} // namespace tarnel

#pragma once

namespace pf {

// Large drawings build tables of a hundred megabytes and more to save, open and draw. Left as
// it is, the C library maps each block of more than a few hundred kilobytes afresh and hands
// it back to the system when it is freed, so that every save of a large drawing paid again
// for the system filling in all its pages. From this call blocks of up to 32 MiB come from the
// heap, and up to 256 MiB freed at its top stay for the next large operation instead of going
// back at once. Called first thing in main, by the program and by the benchmarks that time it.
// True when the C library took the settings (it is not the GNU one, or refused them: false).
bool keepFreedMemoryForReuse();

} // namespace pf

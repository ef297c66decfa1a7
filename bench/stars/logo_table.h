// A realistic logo disc table for the star benchmark: three block letters of
// about 80 to 120 discs each on the logo's 24 x 32 grid, waved like the logo,
// and the rest of the 365 slots left at (0, 0) as in the running demo.
#ifndef ZEK_BENCH_LOGO_TABLE_H
#define ZEK_BENCH_LOGO_TABLE_H

// Fills logoBlocks and logoBlockCount for the wave phase `phase` (degrees).
void FillBenchLogoTable(float phase);

#endif

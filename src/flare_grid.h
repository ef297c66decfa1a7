// An exact pre-filter for the flare test: "is this point near any logo disc?"
// (star_update.cpp says why the update uses it).
//
//     grid.Build(logoBlocks, MAX_LOGO_BLOCKS);   // once per frame
//     if (grid.IsNearAnySlot(x, y)) ...           // per star
//
// The answer is always the exhaustive scan's, CheckPointsNear against every
// slot, NaN included: a slot with a NaN coordinate is near nothing. The grid
// is 64 x 64 cells of 32 pixels covering (-512, -512) to (1536, 1536), which
// holds every orbit of radius up to 800 around the picture's centre; a point
// outside it (or NaN) is answered by the exhaustive scan itself. Everything
// is fixed-size: building and asking allocate nothing.
#ifndef ZEK_FLARE_GRID_H
#define ZEK_FLARE_GRID_H

#include "logo.h"
#include "platform.h"

#include <cstdint>

class FlareGrid {
public:
    static constexpr int MAX_SLOTS = MAX_LOGO_BLOCKS;
    static constexpr int CELLS_PER_SIDE = 64;
    static constexpr int CELL_SIZE = 32;
    static constexpr int ORIGIN = -512;  // grid corner, both axes

    // Takes the first `count` (at most MAX_SLOTS) entries of `slots`.
    void Build(const Vector2 *slots, int count);

    // Whether CheckPointsNear(x, y, slot, NEAR_DISTANCE) holds for any slot.
    bool IsNearAnySlot(float x, float y) const;

private:
    bool ScanAll(float x, float y) const;
    template <class Visit>
    void ForEachSlotCell(Visit visit) const;

    // Slot boxes span at most two cells per axis (30 < 32).
    static constexpr int MAX_ENTRIES = MAX_SLOTS * 4;
    static constexpr int CELL_COUNT = CELLS_PER_SIDE * CELLS_PER_SIDE;

    Vector2 slots_[MAX_SLOTS];
    int slotCount_ = 0;
    std::uint16_t cellStart_[CELL_COUNT + 1];  // entries of cell c: [start[c], start[c + 1])
    Vector2 entries_[MAX_ENTRIES];
};

#endif

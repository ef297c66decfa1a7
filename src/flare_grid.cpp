// Building and asking the flare pre-filter grid, and why its answers are the
// exhaustive scan's.
//
// Each slot goes into every cell that its open 28 x 28 box (plus a pixel of
// slack) touches, so a point only has to be tested against the slots listed
// in its own cell, and the test is still CheckPointsNear. The cell bounds of
// a slot come from the same monotone function as the cell of a point, so a
// point that is near a slot always lands in one of that slot's cells. NaN
// slots are left out, since they are near nothing.
//
// Build is a counting sort: count the cells each slot touches, turn the counts
// into start offsets, then drop each slot into its cells. Per frame that is
// one clear of 4096 counters and at most four entries per slot.
#include "flare_grid.h"

#include "scene_helpers.h"
#include "star_update.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double CELL_SCALE = 1.0 / FlareGrid::CELL_SIZE;  // a power of two: exact
constexpr double CELLS = FlareGrid::CELLS_PER_SIDE;
constexpr double SLOT_REACH = double(NEAR_DISTANCE) + 1.0;  // box half-side plus slack

// Grid coordinate of a scene coordinate, in cells. Monotone (non-decreasing)
// in v: a point between two values lands between their grid coordinates.
inline double GridCoordinate(double v) { return (v - double(FlareGrid::ORIGIN)) * CELL_SCALE; }

// Range of cells [first, last] on one axis that the slot's box touches;
// false when the box lies wholly outside the grid. NaN never gets here.
inline bool CellSpan(float centre, int &first, int &last) {
    const double low = GridCoordinate(double(centre) - SLOT_REACH);
    const double high = GridCoordinate(double(centre) + SLOT_REACH);
    if (high < 0.0 || low >= CELLS) return false;
    first = low < 0.0 ? 0 : int(low);
    last = high >= CELLS ? FlareGrid::CELLS_PER_SIDE - 1 : int(high);
    return true;
}

// Cell of a point on one axis; false outside the grid or for NaN.
inline bool CellOf(float v, int &cell) {
    const double g = GridCoordinate(double(v));
    if (!(g >= 0.0 && g < CELLS)) return false;
    cell = int(g);  // truncation is the floor here: g >= 0
    return true;
}

}  // namespace

// Calls visit(cell, slot) for every cell that each usable slot's box touches,
// slots in order; NaN slots and boxes wholly off the grid touch none.
template <class Visit>
void FlareGrid::ForEachSlotCell(Visit visit) const {
    for (int k = 0; k < slotCount_; ++k) {
        const Vector2 b = slots_[k];
        int x0, x1, y0, y1;
        if (std::isnan(b.x) || std::isnan(b.y)) continue;
        if (!CellSpan(b.x, x0, x1) || !CellSpan(b.y, y0, y1)) continue;
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) visit(cy * CELLS_PER_SIDE + cx, b);
    }
}

void FlareGrid::Build(const Vector2 *slots, int count) {
    slotCount_ = count < MAX_SLOTS ? count : MAX_SLOTS;
    std::memcpy(slots_, slots, sizeof(Vector2) * std::size_t(slotCount_));

    std::uint16_t counts[CELL_COUNT + 1];
    std::memset(counts, 0, sizeof counts);

    // First pass: how many entries each cell gets.
    ForEachSlotCell([&](int cell, Vector2) { ++counts[cell]; });

    // Start offsets; counts become the write cursors.
    std::uint16_t offset = 0;
    for (int c = 0; c < CELL_COUNT; ++c) {
        cellStart_[c] = offset;
        offset = std::uint16_t(offset + counts[c]);
        counts[c] = cellStart_[c];
    }
    cellStart_[CELL_COUNT] = offset;

    // Second pass, in slot order, with the same spans.
    ForEachSlotCell([&](int cell, Vector2 b) { entries_[counts[cell]++] = b; });
}

bool FlareGrid::IsNearAnySlot(float x, float y) const {
    int cx, cy;
    if (!CellOf(x, cx) || !CellOf(y, cy)) return ScanAll(x, y);
    const int cell = cy * CELLS_PER_SIDE + cx;
    const int end = cellStart_[cell + 1];
    for (int k = cellStart_[cell]; k < end; ++k)
        if (CheckPointsNear(x, y, entries_[k].x, entries_[k].y, NEAR_DISTANCE)) return true;
    return false;
}

bool FlareGrid::ScanAll(float x, float y) const {
    for (int k = 0; k < slotCount_; ++k)
        if (CheckPointsNear(x, y, slots_[k].x, slots_[k].y, NEAR_DISTANCE)) return true;
    return false;
}

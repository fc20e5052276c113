// The built-in idiom table: 170 four-character idioms with their readings and meanings,
// compiled into the screen saver. The idiom choice names an entry by its draw value, so
// the order of the table is fixed: draw value d (0 .. 169) is entry d.
#pragma once
#include <vector>

#include "store/idiom_entry.h"

constexpr int kBuiltinIdiomCount = 170;

// Entry `index` (0-based) of the table, as stored. An index outside 0 .. 169 is a
// programming error and throws std::out_of_range instead of reading past the table.
const IdiomEntry& BuiltinIdiom(int index);

// Replaces the contents of `pool` with the 170 entries in stored order; the screen calls
// this once at start-up to fill its built-in word pool.
void FillBuiltinIdioms(std::vector<IdiomEntry>& pool);

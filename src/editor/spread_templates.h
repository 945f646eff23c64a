#pragma once
// Templates for spreads added to an album: the album's own template set (the
// pairs its product named for its inner spreads), taken in turn, laid out as
// a new album's spreads are.
#include "album/album_record.h"
#include "editor/album_session.h"

#include <QString>

#include <vector>

namespace vtl::editor {

// The template identifiers of one spread's pages.
struct SpreadTemplatePair {
  QString left;
  QString right;

  bool operator==(const SpreadTemplatePair&) const = default;
};

// The album's set: the pairs of its inner spreads (index 2 up), in book
// order, each pair once; a spread that names no template adds none.
std::vector<SpreadTemplatePair> InnerTemplatePairs(const album::AlbumRecord& record);

// The pair the n-th (from 0) of the spreads added after spread `after` gets:
// the set in turn, from the pair that follows the one of spread `after` (or
// of the nearest spread before it that has one of the set's pairs), and from
// the first pair when there is none. Nothing for an empty set.
SpreadTemplatePair PairForAddedSpread(const album::AlbumRecord& record,
                                      const std::vector<SpreadTemplatePair>& set, int after,
                                      int n);

// Lays `pair` out on the spread on the canvas, left and right, as a new
// album's spreads are laid out (ApplyTemplate), and names in the spread's
// entry the templates laid out: one whose file is missing or damaged leaves
// its page blank and unnamed.
void LayOutSpreadTemplates(AlbumSession& s, const SpreadTemplatePair& pair);

}  // namespace vtl::editor

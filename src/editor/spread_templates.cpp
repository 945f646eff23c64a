/*
 * Builds an album's set of distinct inner-spread template pairs, picks pairs from it in rotation
 * for added spreads, and lays a pair out on the open spread. The spread's entry records only the
 * identifiers that were actually applied.
 */
#include "editor/spread_templates.h"

#include "editor/apply_template.h"
#include "editor/template_set.h"

#include <algorithm>

namespace vtl::editor {
namespace {

// The first inner spread: 0 is the cover, 1 the flyleaf.
constexpr int kFirstInnerSpread = 2;

SpreadTemplatePair pairOf(const album::SpreadEntry& entry) {
  return {entry.TemplateLeft.trimmed(), entry.TemplateRight.trimmed()};
}

bool namesTemplate(const SpreadTemplatePair& pair) {
  return !pair.left.isEmpty() || !pair.right.isEmpty();
}

}  // namespace

std::vector<SpreadTemplatePair> InnerTemplatePairs(const album::AlbumRecord& record) {
  std::vector<SpreadTemplatePair> set;
  for (size_t i = kFirstInnerSpread; i < record.Pages.size(); ++i) {
    const SpreadTemplatePair pair = pairOf(record.Pages[i]);
    // Duplicates are found by linear search, so the set keeps the order in which each pair is
    // first met in the book.
    if (namesTemplate(pair) && std::find(set.begin(), set.end(), pair) == set.end()) {
      set.push_back(pair);
    }
  }
  return set;
}

SpreadTemplatePair PairForAddedSpread(const album::AlbumRecord& record,
                                      const std::vector<SpreadTemplatePair>& set, int after,
                                      int n) {
  if (set.empty()) return {};
  int start = 0;
  // Walks back from `after`, clamped to the last spread, down to the first inner spread. When
  // `after` is the cover or flyleaf, nothing is found and the rotation starts at the first pair.
  for (int i = std::min<int>(after, static_cast<int>(record.Pages.size()) - 1);
       i >= kFirstInnerSpread; --i) {
    const auto found = std::find(set.begin(), set.end(), pairOf(record.Pages[i]));
    if (found != set.end()) {
      start = static_cast<int>(found - set.begin()) + 1;
      break;
    }
  }
  const int count = static_cast<int>(set.size());
  // With a set of 3 and spread `after` holding set[1], start is 2: n 0 gives set[2] and n 1 wraps
  // to set[0]. A negative n counts as 0.
  return set[(start + std::max(0, n)) % count];
}

void LayOutSpreadTemplates(AlbumSession& s, const SpreadTemplatePair& pair) {
  const int spread = s.currentSpread;
  if (spread < 0 || spread >= static_cast<int>(s.record.Pages.size())) return;
  // The entry names only what its pages show.
  const auto layOut = [&s](const QString& id, int side) {
    const QString path = TemplatePathOfId(id);
    // An identifier with no path, or a failed ApplyTemplate, yields an empty name, which clears
    // that side's entry.
    return !path.isEmpty() && ApplyTemplate(s, path, side, false) ? id : QString();
  };
  const QString left = layOut(pair.left, 0);
  const QString right = layOut(pair.right, 1);
  s.record.Pages[spread].TemplateLeft = left;
  s.record.Pages[spread].TemplateRight = right;
}

}  // namespace vtl::editor

#pragma once
// The used-photo list of a spread (SpreadEntry::UsedFiles): the file names of
// the photos its frames show, each between two "*" and written one after the
// other, so "a.jpg" and "b.jpg" read "*a.jpg**b.jpg*". The photo pool and the
// album check read it; whoever changes the frames of a spread rewrites it.
#include "canvas/layered_image.h"

#include <QString>
#include <QStringList>

namespace vtl::editor {

// "*" + name + "*".
QString UsedFileEntry(const QString& fileName);

// The list of every frame of `image` whose photo reference is a "FILE="
// reference, in frame order; "" when there is none.
QString UsedFilesOfCanvas(const canvas::LayeredImage& image);

// The file names of a list, in order; text outside the "*...*" entries is
// ignored.
QStringList UsedFileNames(const QString& usedFiles);

// True when `fileName` is an entry of the list (names compared exactly).
bool IsFileUsed(const QString& usedFiles, const QString& fileName);

}  // namespace vtl::editor

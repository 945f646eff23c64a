#pragma once
// A contact sheet of templates, for a person to look over a catalogue: every
// template's preview in a grid, its name, frame count and kind under it,
// sorted by kind and then by name, under a title. A template that cannot be
// shown as it is (not a template, no preview, a preview that does not decode,
// a version the program does not list) keeps its cell, marked with the reason,
// and the sheet goes on.
#include "platform/progress.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vtl::authoring {

// Most templates on one sheet; beyond that the picture would be too large to
// look at (or to allocate).
inline constexpr int kMaxSheetTemplates = 500;

// Where things go on a sheet of `count` templates, in pixels: about four
// columns to three rows, at most ten columns.
struct ContactSheetLayout {
  int columns = 0;
  int rows = 0;
  QSize size;  // the whole sheet
  // Cell `index` (row by row): the preview box with the caption under it.
  QRect cell(int index) const;
  // The box a preview is fitted into (aspect kept, centred).
  QRect previewBox(int index) const;
  // The caption under the preview box.
  QRect caption(int index) const;
};
ContactSheetLayout LayoutContactSheet(int count);

// What a drawn sheet holds.
struct ContactSheetReport {
  int templates = 0;     // cells drawn
  QStringList problems;  // "file name: reason", one per template marked on the sheet
};

// Draws the templates of `templatePaths` onto one sheet titled `title` and
// writes it to `outputPng` as a PNG, atomically (its folder is created).
// Texts need a QGuiApplication (fonts: Liberation Sans, Noto Sans CJK SC for
// Chinese). False, nothing written and the reason in `error`, when there is
// no template, more than kMaxSheetTemplates, no QGuiApplication, the user
// cancels through `progress`, or the file cannot be written. Templates that
// cannot be read do not fail the sheet: they are listed in `report`.
bool DrawContactSheet(const QStringList& templatePaths, const QString& outputPng, QString* error,
                      const QString& title, ContactSheetReport* report = nullptr,
                      platform::Progress* progress = nullptr);

// The same for every ".tpt" file of `folder` (extension in any letter case,
// not its sub-folders), titled after the folder. False with a clear `error`
// when the folder does not exist or holds no template.
bool DrawContactSheet(const QString& folder, const QString& outputPng, QString* error,
                      ContactSheetReport* report = nullptr,
                      platform::Progress* progress = nullptr);

}  // namespace vtl::authoring

#pragma once
// Builds a product from its source: the product description (the AlbumInfo
// document of a new album of that product, plus "AlbumID"), the template
// package (".TPK") with every template it names, and the product album file
// (".abm") made by installing that package with the program's own installer.
#include "authoring/product_source.h"
#include "authoring/source_text.h"

#include <QString>

namespace vtl::authoring {

// The description text: the AlbumInfo document (page geometry of the size
// class, page counts and limits, photos, names and one "TempLateINDEX" per
// spread) with "AlbumID" and, when given, "AlbumDescription" appended.
QString ProductDescription(const ProductSource& product);

// Reads every template the product names from `templateFolder` (ID + ".tpt";
// each must be a version-3 template of the product's size class), writes the
// package to `packagePath`, installs it into a scratch application folder and
// copies the product album file it gets to `albumPath`. Both targets are
// written atomically. False with the error otherwise.
bool BuildProduct(const ProductSource& product, const QString& templateFolder,
                  const QString& packagePath, const QString& albumPath, SourceError& error);

}  // namespace vtl::authoring

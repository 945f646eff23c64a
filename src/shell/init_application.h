#pragma once
// The shared values every part of the program builds its paths from, set once
// at start-up.
#include <QString>
#include <QStringList>

namespace vtl::shell {

struct AppSharedValues {
  QString AppFolder;          // the application folder, no trailing separator
  QString UserDataFolder;     // the user's data folder + "/Folimora" (created)
  QString FavouritesFolder;   // documents folder + "/My Favourite Template"
  QString BorderShapeFolder;  // AppFolder + "/BorderShape"
  QString TempFolder;         // the temp folder, no trailing separator
  QString TempIconFile;       // a unique "PS" temp file name + ".ico"
  int WorkWidth = 500;        // reference size page pixel sizes are scaled against
  int WorkHeight = 500;
  QStringList LanguageTable;  // lines of AppFolder/Language.txt, entry 1 first; empty without it
};

// Computes the shared values (creating the user data folder and the "PS" temp
// file). No step stops the program on an error; a value that cannot be had is
// left as computed.
AppSharedValues InitApplication();

// The values of the last InitApplication (defaults before it ran).
const AppSharedValues& appValues();

}  // namespace vtl::shell

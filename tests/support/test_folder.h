#pragma once
// A fresh folder per test, removed afterwards, plus small file helpers that
// tests of every folder share.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vtl::test {

class TestFolder {
 public:
  TestFolder();
  bool ok() const { return m_dir.isValid(); }
  // Native path of the folder, or of `relative` inside it.
  QString path(const QString& relative = QString()) const;
  // Writes a file inside the folder (folders created as needed); returns its path.
  QString write(const QString& relative, const QByteArray& bytes) const;
  QByteArray read(const QString& relative) const;

 private:
  QTemporaryDir m_dir;
};

// Little-endian 32-bit integer as four bytes.
QByteArray le32(int value);

}  // namespace vtl::test

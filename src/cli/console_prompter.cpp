/*
 * Implements the platform prompter for a terminal. Every message and question goes to the error
 * stream as "[title] text". A question is answered yes by --yes, by its default when there is no
 * terminal, or else by a line read from standard input. A process-wide counter records messages
 * that carry the error title, so a command can find out afterwards that it did not do everything.
 */
#include "cli/console_prompter.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>

namespace vtl::cli {

namespace {

// Shared by every prompter in the process; only errorsShown and resetErrorsShown read or clear it.
std::atomic<int> errorCount{0};

}  // namespace

int ConsolePrompter::errorsShown() { return errorCount.load(); }

void ConsolePrompter::resetErrorsShown() { errorCount.store(0); }

ConsolePrompter::ConsolePrompter(QTextStream& err, bool assumeYes, bool interactive)
    : m_err(err), m_assumeYes(assumeYes), m_interactive(interactive) {}

void ConsolePrompter::info(const QString& text, const QString& title) {
  // Only an exact title match counts, and every such message counts once.
  if (title == QStringLiteral("错误")) errorCount.fetch_add(1);
  m_err << "[" << title << "] " << text << Qt::endl;
}

bool ConsolePrompter::question(const QString& text, const QString& title, bool defaultYes) {
  m_err << "[" << title << "] " << text;
  if (m_assumeYes) {
    m_err << " -> yes (--yes)" << Qt::endl;
    return true;
  }
  if (!m_interactive) {
    m_err << " -> " << (defaultYes ? "yes" : "no")
          << " (no terminal to ask; the default answer was taken, --yes answers yes)" << Qt::endl;
    return defaultYes;
  }
  m_err << (defaultYes ? " [Y/n] " : " [y/N] ") << Qt::flush;
  std::string line;
  // End of input or a failed read gives the default answer.
  if (!std::getline(std::cin, line)) return defaultYes;
  if (line.empty()) return defaultYes;
  // Only the first character decides: "y" and "yes" answer yes, while "no" and " y" (with a
  // leading space) answer no.
  return line[0] == 'y' || line[0] == 'Y';
}

// The filter and start folder are ignored; the empty path tells the caller that no file was
// chosen.
QString ConsolePrompter::chooseFile(const QString& title, const QString&, const QString&) {
  m_err << "[" << title << "] " << "a file choice cannot be made here; pass the file as an argument"
        << Qt::endl;
  return {};
}

}  // namespace vtl::cli

#pragma once
// The commands of `vtl-template`; main() only sets up Qt and calls this.
#include <QStringList>
#include <QTextStream>

namespace vtl::authoring {

// Returns the exit code: 0 done, 1 a source or file is bad (one line per
// error on `err`, naming the file and line), 2 wrong usage.
int RunTemplateTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The usage text.
QString TemplateToolUsage();

}  // namespace vtl::authoring

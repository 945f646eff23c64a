// The album commands that change spreads: each opens the album and does,
// through the editor facade, what the page strip or the template browser
// would do, with their checks and messages, and saves the album.
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_options.h"
#include "cli/console_prompter.h"
#include "editor/apply_template.h"
#include "editor/editor_facade.h"
#include "editor/page_strip.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "platform/stored_path.h"
#include "template/template_load.h"

#include <QFileInfo>

#include <unistd.h>

#include <optional>

namespace vtl::cli {

namespace {

// Index of the last spread: with 5 entries in Pages it is 4, so valid spread arguments run from 0
// to 4. An album with no entries gives -1.
int lastSpread(const editor::AlbumSession& s) { return static_cast<int>(s.record.Pages.size()) - 1; }

// An album open for a command that changes it, as a window has it: the
// changes go through the facade, which writes the album file given.
struct EditedAlbum {
  // This must stay declared before facade: members are built in declaration order, and the facade
  // is constructed with a reference to this session.
  editor::AlbumSession s;
  editor::EditorFacade facade{s};

  // An album needs a name to be edited (the editor treats a nameless one as
  // not open).
  bool open(const QString& command, const QString& path, CliContext& ctx) {
    if (OpenAlbumForCommand(command, path, s, nullptr, ctx) != 0) return false;
    // The album file is set after loading, so later facade edits save back to the path given on
    // the command line.
    facade.setAlbumFile(path);
    if (s.isOpen()) return true;
    ctx.err << "vtl " << command << ": " << path << ": the album has no name" << Qt::endl;
    return false;
  }
  // The facade is skipped when the spread is already current; otherwise a failed selectSpread ends
  // the command with exit code 1.
  bool select(int spread) { return spread == s.currentSpread || facade.selectSpread(spread); }
};

}  // namespace

// `vtl add-spread ALBUM.alb AFTER`
CliCommand makeAddSpreadCommand() {
  CliCommand c;
  c.name = QStringLiteral("add-spread");
  c.summary = QStringLiteral("add a blank spread after a spread");
  c.usage = QStringLiteral(
      "usage: vtl add-spread ALBUM.alb AFTER\n\n"
      "Selects spread AFTER (0 is the cover) and adds a blank spread behind it, as the page\n"
      "strip's \"增加页面\" button does, under the next free page file; then saves the album.\n"
      "Refused, with the strip's message and exit code 1, when the album has its most spreads\n"
      "(\"相册页数已经达到最大数量\") or AFTER is the cover (\"封面和扉页之间不能加页\").");
  c.run = [](const QStringList& args, CliContext& ctx) {
    const QString name = QStringLiteral("add-spread");
    if (args.size() != 2) {
      return UsageError(QStringLiteral("add-spread"), QStringLiteral("ALBUM.alb AFTER"), ctx);
    }
    EditedAlbum album;
    const editor::AlbumSession& s = album.s;
    if (!album.open(name, args[0], ctx)) return 1;
    // AFTER must lie between 0 and the last spread; an empty result ends the command with exit
    // code 1.
    const auto after = ParseIndex(name, QStringLiteral("AFTER"), args[1], lastSpread(s), ctx);
    if (!after) return 1;
    // The new spread goes behind the selected one, so AFTER is selected first.
    if (!album.select(*after)) return 1;
    // The album file lists the new spread before the command says it is there.
    if (!album.facade.addSpread()) return 1;
    // The message takes the current spread as the added one. It reads that spread's page file and
    // the album's PageCount after the facade's change.
    ctx.out << "added spread " << SpreadLabel(s, s.currentSpread) << " as "
            << s.record.Pages[s.currentSpread].PageFile << "; the album has " << s.record.PageCount
            << " spreads\n";
    return 0;
  };
  return c;
}

// `vtl delete-spread ALBUM.alb K [--yes]`
CliCommand makeDeleteSpreadCommand() {
  CliCommand c;
  c.name = QStringLiteral("delete-spread");
  c.summary = QStringLiteral("delete a spread and its page file");
  c.usage = QStringLiteral(
      "usage: vtl [--yes] delete-spread ALBUM.alb K [--yes]\n\n"
      "Deletes spread K and its page file, as the page strip's \"删除页面\" button does, after\n"
      "the question \"确定要删除页面 2K-1 和 2K 吗?\"; then saves the album. The question is\n"
      "asked on the terminal; --yes (before or after the command) answers it Yes; without\n"
      "either it is answered No. Refused, with the strip's message and exit code 1, for the\n"
      "cover (\"封底和封面不能删除\"), the flyleaf (\"扉页不能删除\") and an album at its fewest\n"
      "spreads (\"相册页数已经达到最小数量，不能再删除页面\"). Answered No: exit code 1.");
  c.run = [](QStringList args, CliContext& ctx) {
    const QString name = QStringLiteral("delete-spread");
    // Accepts --yes or -y after the command name and removes it, so only ALBUM.alb and K are
    // counted.
    const bool assumeYes = TakeFlag(args, {QStringLiteral("--yes"), QStringLiteral("-y")});
    if (args.size() != 2) {
      return UsageError(QStringLiteral("delete-spread"), QStringLiteral("ALBUM.alb K"), ctx);
    }
    // --yes after the command answers the question as the global option does.
    std::optional<ConsolePrompter> yes;
    // The prompter in use is kept so it can be put back when the command ends.
    platform::Prompter* previous = &platform::prompter();
    if (assumeYes) {
      // The console prompter that answers Yes lives in the optional, which stays alive until the
      // old prompter is restored below.
      yes.emplace(ctx.err, true, isatty(STDIN_FILENO) != 0);
      platform::setPrompter(&*yes);
    }
    // The work sits in a lambda so that each of its early returns still passes through the
    // prompter restore after it.
    const auto run = [&]() {
      EditedAlbum album;
      const editor::AlbumSession& s = album.s;
      if (!album.open(name, args[0], ctx)) return 1;
      const auto k = ParseIndex(name, QStringLiteral("K"), args[1], lastSpread(s), ctx);
      if (!k) return 1;
      // The page file name is copied before deleting, because the spread's entry leaves Pages once
      // deleteSpread succeeds.
      const QString pageFile = s.record.Pages[*k].PageFile;
      // The album file stops listing the spread before its page file goes.
      if (!album.facade.deleteSpread(*k)) return 1;
      // Prints the plain index, since after the deletion K names a different spread or none.
      ctx.out << "deleted spread " << *k << " (" << pageFile << "); the album has "
              << s.record.PageCount << " spreads\n";
      return 0;
    };
    const int code = run();
    if (assumeYes) platform::setPrompter(previous);
    return code;
  };
  return c;
}

// `vtl move-spread ALBUM.alb S T`
CliCommand makeMoveSpreadCommand() {
  CliCommand c;
  c.name = QStringLiteral("move-spread");
  c.summary = QStringLiteral("move a spread to stand before another");
  c.usage = QStringLiteral(
      "usage: vtl move-spread ALBUM.alb S T\n\n"
      "Moves spread S so that it stands before the spread that is at T now (T may be the\n"
      "number of spreads: after the last one), as dragging in the page strip does; then saves\n"
      "the album. The cover (0) and the flyleaf (1) stay in place and nothing goes before or\n"
      "between them; moving a spread before itself or just behind itself changes nothing.\n"
      "Such a move is refused with exit code 1.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    const QString name = QStringLiteral("move-spread");
    if (args.size() != 3) {
      return UsageError(QStringLiteral("move-spread"), QStringLiteral("ALBUM.alb S T"), ctx);
    }
    EditedAlbum album;
    const editor::AlbumSession& s = album.s;
    if (!album.open(name, args[0], ctx)) return 1;
    // T may equal count (after the last spread), while S must be at most count - 1.
    const int count = static_cast<int>(s.record.Pages.size());
    const auto from = ParseIndex(name, QStringLiteral("S"), args[1], count - 1, ctx);
    if (!from) return 1;
    const auto to = ParseIndex(name, QStringLiteral("T"), args[2], count, ctx);
    if (!to) return 1;
    // A no-op move is refused here, before the facade is asked. For example, with 6 spreads,
    // moving 3 before 3 or before 4 leaves the order as it is.
    if (!editor::CanMoveSpread(*from, *to, count)) {
      ctx.err << "vtl move-spread: spread " << *from << " cannot be moved before " << *to
              << ": the cover and the flyleaf stay first, and a spread next to its place does "
                 "not move"
              << Qt::endl;
      return 1;
    }
    if (!album.facade.moveSpread(*from, *to)) return 1;
    // Where the moved spread ends up: moving 2 before 5 takes it out from ahead of 5, so it lands
    // at 4; moving 5 before 2 lands at 2.
    const int landing = *from < *to ? *to - 1 : *to;
    ctx.out << "moved spread " << *from << " to " << SpreadLabel(s, landing) << "\n";
    return 0;
  };
  return c;
}

// `vtl apply-template ALBUM.alb SPREAD SIDE TEMPLATE`
CliCommand makeApplyTemplateCommand() {
  CliCommand c;
  c.name = QStringLiteral("apply-template");
  c.summary = QStringLiteral("lay a page template out on one page of a spread");
  c.usage = QStringLiteral(
      "usage: vtl apply-template ALBUM.alb SPREAD SIDE TEMPLATE\n\n"
      "Lays TEMPLATE out on page SIDE (0 or left, 1 or right) of spread SPREAD in place of\n"
      "the frames there, as dropping it from the template browser does; then saves the spread\n"
      "and the album. TEMPLATE is a template file (.tpt) or the identifier of a template in\n"
      "the application folder's Data/template. The left page of the flyleaf spread (1) takes\n"
      "no template; that, and a file that is not a template, are refused with exit code 1.\n"
      "A damaged template (a section size negative or past the end of the file, or layers\n"
      "that do not decode) is refused the same way with the message \"模版文件已损坏，不能使用：\"\n"
      "and the file name; the page and the album are left as they were.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    const QString name = QStringLiteral("apply-template");
    if (args.size() != 4) {
      return UsageError(QStringLiteral("apply-template"),
                        QStringLiteral("ALBUM.alb SPREAD SIDE TEMPLATE"), ctx);
    }
    // Lower-cased so that LEFT, Right and similar spellings are accepted. Anything other than 0,
    // 1, left or right leaves side at -1.
    const QString sideText = args[2].toLower();
    int side = -1;
    if (sideText == QLatin1String("0") || sideText == QLatin1String("left")) side = 0;
    if (sideText == QLatin1String("1") || sideText == QLatin1String("right")) side = 1;
    if (side < 0) {
      ctx.err << "vtl apply-template: SIDE must be 0 (left) or 1 (right), not " << args[2]
              << Qt::endl;
      return 1;
    }
    QString templatePath = args[3];
    // A path to an existing file is used as given; otherwise args[3] is treated as an identifier.
    if (!QFileInfo(templatePath).isFile()) {
      // An identifier becomes a file name: it must not name a path.
      templatePath = platform::isPlainFileName(args[3])
                         ? platform::appPath(QStringLiteral("Data\\template\\") + args[3] +
                                             QStringLiteral(".tpt"))
                         : QString();
      // Two cases end here: an identifier that names a path (empty templatePath), and one with no
      // matching file, such as "flowers" when Data\template\flowers.tpt does not exist.
      if (templatePath.isEmpty() || !QFileInfo(templatePath).isFile()) {
        ctx.err << "vtl apply-template: " << args[3]
                << ": neither a template file nor a template of the application folder"
                << Qt::endl;
        return 1;
      }
    }
    EditedAlbum album;
    editor::AlbumSession& s = album.s;
    if (!album.open(name, args[0], ctx)) return 1;
    const auto spread = ParseIndex(name, QStringLiteral("SPREAD"), args[1], lastSpread(s), ctx);
    if (!spread) return 1;
    // This is checked before selecting, so the album is not touched for the flyleaf's left page.
    if (*spread == editor::kFlyleafSpread && side == 0) {
      ctx.err << "vtl apply-template: the left page of the flyleaf spread takes no template"
              << Qt::endl;
      return 1;
    }
    if (!album.select(*spread)) return 1;
    if (!album.facade.dropTemplate(templatePath, side)) {
      // A damaged template was reported through the prompter already.
      if (templates::LoadTemplate(templatePath).state != templates::TemplateLoadState::Damaged) {
        ctx.err << "vtl apply-template: " << args[3] << ": not a template" << Qt::endl;
      }
      return 1;
    }
    // The album is saved only after the drop has succeeded; a failed save also exits with 1.
    if (!SaveOpenAlbum(name, s, args[0], ctx)) return 1;
    ctx.out << "applied " << args[3] << " to the " << (side == 0 ? "left" : "right")
            << " page of spread " << SpreadLabel(s, *spread) << "; check: "
            << s.record.Pages[*spread].CheckResult << "\n";
    return 0;
  };
  return c;
}

}  // namespace vtl::cli

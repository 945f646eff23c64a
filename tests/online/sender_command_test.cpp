/*
 * Tests the sender's command line and its start checks. ParseSenderCommand joins the words with
 * single blanks and splits them at the first '*' into an album path and a user name, and
 * SenderArguments must produce words that parse back to the same pair. SenderStartProblem must
 * refuse an upload with no ticket, a missing file or a path that is too long.
 * TakeUploadTicketFromEnvironment must take only a value of the right shape and clear the variable
 * in every case.
 */
#include "online/sender_command.h"

#include "online/login.h"
#include "online/sender_session.h"
#include "support/test_folder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace vtl::online {
namespace {

TEST(SenderCommandTest, TheJoinedWordsSplitAtTheFirstStar) {
  using Action = SenderCommand::Action;
  struct Case {
    QStringList words;
    Action action;
    QString path;
    QString user;
  };
  // Everything after the first '*' is the user, even another '*' or nothing. There is a usage
  // error when no '*' appears or the path before it is empty, as with "*ann".
  const Case cases[] = {
      {{QStringLiteral("/home/ann/相册/Upload/Book*ann")}, Action::Upload, QStringLiteral("/home/ann/相册/Upload/Book"), QStringLiteral("ann")},
      // A path with blanks arrives as several words: joined with single blanks.
      {{QStringLiteral("/home/ann/my"), QStringLiteral("albums/Upload/Summer"), QStringLiteral("book*ann")},
       Action::Upload, QStringLiteral("/home/ann/my albums/Upload/Summer book"), QStringLiteral("ann")},
      // A user name holding "*" or blanks stays whole.
      {{QStringLiteral("/a/Upload/B*an*n")}, Action::Upload, QStringLiteral("/a/Upload/B"), QStringLiteral("an*n")},
      {{QStringLiteral("/a/Upload/B*张"), QStringLiteral("三")}, Action::Upload, QStringLiteral("/a/Upload/B"), QStringLiteral("张 三")},
      {{QStringLiteral("/a/Upload/B*")}, Action::Upload, QStringLiteral("/a/Upload/B"), QString()},
      {{QStringLiteral("/a/Upload/B**")}, Action::Upload, QStringLiteral("/a/Upload/B"), QStringLiteral("*")},
      {{QStringLiteral("--help")}, Action::ShowHelp, QString(), QString()},
      {{QStringLiteral("-h")}, Action::ShowHelp, QString(), QString()},
      // "--help" inside a command is a word of the path.
      {{QStringLiteral("--help*ann")}, Action::Upload, QStringLiteral("--help"), QStringLiteral("ann")},
      {{}, Action::UsageError, QString(), QString()},
      {{QStringLiteral("/a/Upload/B")}, Action::UsageError, QString(), QString()},
      {{QStringLiteral("*ann")}, Action::UsageError, QString(), QString()},
  };
  for (const Case& c : cases) {
    const SenderCommand command = ParseSenderCommand(c.words);
    // The words are joined with '|' so that a failure shows where each word ended.
    const std::string label = c.words.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(command.action, c.action) << label;
    EXPECT_EQ(command.path, c.path) << label;
    EXPECT_EQ(command.user, c.user) << label;
  }
}

TEST(SenderCommandTest, TheArgumentsTheProgramStartsItWithParseBackUnchanged) {
  const QString path = QStringLiteral("/home/ann/my albums/Upload/Summer book");
  // These names hold a '*' and leading and trailing blanks, the cases where joining and splitting
  // could lose something.
  for (const QString& user : {QStringLiteral("ann"), QStringLiteral("a*b"), QStringLiteral(" 张 三 ")}) {
    const SenderCommand command = ParseSenderCommand(SenderArguments(path, user));
    EXPECT_EQ(command.action, SenderCommand::Action::Upload);
    EXPECT_EQ(command.path, path);
    EXPECT_EQ(command.user, user);
  }
}

TEST(SenderCommandTest, AMissingFileOrTicketStopsTheUploadBeforeAnythingIsSent) {
  test::TestFolder folder;
  SenderCommand command;
  command.action = SenderCommand::Action::Upload;
  command.path = folder.write(QStringLiteral("Upload/Book"), "ALBM");
  command.user = QStringLiteral("ann");
  // A ticket of 64 lowercase characters has the accepted shape, so the first check finds no
  // problem.
  const QString ticket(64, QLatin1Char('e'));
  EXPECT_EQ(SenderStartProblem(command, ticket), QString());
  EXPECT_TRUE(SenderStartProblem(command, QString()).contains(QStringLiteral("没有登录凭证")));
  command.path = folder.path(QStringLiteral("Upload/None"));
  // A missing file is refused with its own path in the message.
  EXPECT_TRUE(SenderStartProblem(command, ticket).contains(command.path));
  // A file whose full path the hand-back cannot carry (over 1023 bytes).
  QString deep = QStringLiteral("Upload");
  while (folder.path(deep).toUtf8().size() <= 1100) deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
  command.path = folder.write(deep + QStringLiteral("/Book"), "ALBM");
  // The file really exists, so the refusal that follows comes from the length alone.
  ASSERT_TRUE(QFileInfo(command.path).isFile());
  EXPECT_TRUE(SenderStartProblem(command, ticket).contains(QStringLiteral("路径太长")));
}

TEST(SenderCommandTest, TheTicketIsTakenOutOfTheEnvironmentOnlyInItsShape) {
  const QByteArray ticket(64, 'f');
  struct Case {
    QByteArray value;
    QString taken;
  };
  // Of these values, only the 64-character lowercase one is taken; the uppercase one of the same
  // length, a short one and an empty one all give the empty text.
  const Case cases[] = {{ticket, QString::fromLatin1(ticket)}, {ticket.toUpper(), QString()}, {"short", QString()}, {"", QString()}};
  for (const Case& c : cases) {
    qputenv(kUploadTicketVariable, c.value);
    EXPECT_EQ(TakeUploadTicketFromEnvironment(), c.taken) << c.value.constData();
    // The variable is removed even when its value was refused.
    EXPECT_FALSE(qEnvironmentVariableIsSet(kUploadTicketVariable));
  }
}

}  // namespace
}  // namespace vtl::online

#include "online/sender_command.h"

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
    const std::string label = c.words.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(command.action, c.action) << label;
    EXPECT_EQ(command.path, c.path) << label;
    EXPECT_EQ(command.user, c.user) << label;
  }
}

TEST(SenderCommandTest, TheArgumentsTheProgramStartsItWithParseBackUnchanged) {
  const QString path = QStringLiteral("/home/ann/my albums/Upload/Summer book");
  for (const QString& user : {QStringLiteral("ann"), QStringLiteral("a*b"), QStringLiteral(" 张 三 ")}) {
    const SenderCommand command = ParseSenderCommand(SenderArguments(path, user));
    EXPECT_EQ(command.action, SenderCommand::Action::Upload);
    EXPECT_EQ(command.path, path);
    EXPECT_EQ(command.user, user);
  }
}

}  // namespace
}  // namespace vtl::online

/*
 * Turns a QJsonObject into indented text. jsonAsText passes each key to appendValue. appendValue
 * recurses into jsonAsText for objects (two spaces deeper) and into appendArray for arrays, and
 * appendArray labels each item "- [i]". Scalars take one line each; text with line breaks becomes
 * a block of "  | " lines under its key.
 */
#include "cli/json_text.h"

#include <QJsonArray>

namespace vtl::cli {
namespace {

QString scalarText(const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    case QJsonValue::Double: {
      const double d = v.toDouble();
      // Whole numbers print without decimals (3.0 gives "3"); others get up to 10 significant
      // digits (0.1 gives "0.1").
      return (d == static_cast<qint64>(d)) ? QString::number(static_cast<qint64>(d))
                                           : QString::number(d, 'g', 10);
    }
    case QJsonValue::String: return v.toString();
    case QJsonValue::Null: return QStringLiteral("(none)");
    // Objects and arrays never get here; an undefined value gives empty text.
    default: return {};
  }
}

// Declared ahead because appendArray and appendValue call each other.
void appendValue(QString& out, const QString& key, const QJsonValue& value, int indent);

void appendArray(QString& out, const QJsonArray& array, int indent) {
  const QString pad(indent, QLatin1Char(' '));
  for (qsizetype i = 0; i < array.size(); ++i) {
    const QJsonValue item = array[i];
    if (item.isObject()) {
      // The label sits at this indent and the item's keys four spaces deeper: at indent 2, "  -
      // [0]" is followed by keys at column 6.
      out += pad + QStringLiteral("- [%1]\n").arg(i);
      out += jsonAsText(item.toObject(), indent + 4);
    } else {
      // Scalars and nested arrays use the label as their key, e.g. "- [1]: 5".
      appendValue(out, QStringLiteral("- [%1]").arg(i), item, indent);
    }
  }
}

void appendValue(QString& out, const QString& key, const QJsonValue& value, int indent) {
  const QString pad(indent, QLatin1Char(' '));
  if (value.isObject()) {
    out += pad + key + QStringLiteral(":\n") + jsonAsText(value.toObject(), indent + 2);
  } else if (value.isArray()) {
    const QJsonArray array = value.toArray();
    // E.g. "spreads: 3 item(s)", with the items two spaces deeper.
    out += pad + key + QStringLiteral(": %1 item(s)\n").arg(array.size());
    appendArray(out, array, indent + 2);
  } else {
    const QString text = scalarText(value);
    if (text.contains(QLatin1Char('\n'))) {
      // Documents (XML) are shown as they are, indented under their key.
      out += pad + key + QStringLiteral(":\n");
      // Text that ends in a line break also gives a last, empty "  | " line.
      for (const QString& line : text.split(QLatin1Char('\n'))) {
        out += pad + QStringLiteral("  | ") + line + QLatin1Char('\n');
      }
    } else {
      out += pad + key + QStringLiteral(": ") + text + QLatin1Char('\n');
    }
  }
}

}  // namespace

QString jsonAsText(const QJsonObject& object, int indent) {
  QString out;
  // Insertion order is lost in QJsonObject; keys are listed alphabetically.
  for (auto it = object.begin(); it != object.end(); ++it) appendValue(out, it.key(), it.value(), indent);
  return out;
}

}  // namespace vtl::cli

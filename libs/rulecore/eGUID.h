#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

namespace rulecore {

// Globally unique identifiers as text: 32 upper-case hexadecimal digits, no
// braces or dashes (the first field, the second, the third, then the eight
// final bytes in order, each group padded with zeros to its width). The data
// objects keep their Sys_GUID in the same form.
//
// An identifier of all zeros is never handed out: a new one is asked for, up
// to 99 more times; when none comes the text is empty.
class eGUID : public QObject
{
    Q_OBJECT
public:
    explicit eGUID(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString GetGUID() const;

    // The text of one identifier ("" for the null one).
    static QString text(const QUuid& id);
};

} // namespace rulecore

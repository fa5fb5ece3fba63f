#pragma once

#include "framework/db/Connection.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QAbstractButton;
class QAbstractItemView;
class QTextStream;

namespace pos { class PosApplication; }

namespace system_tests {

// A program of the suite as a workstation runs it, from its entry routine
// on, on a workstation of its own (settings, data and documents in a
// temporary home): on SQLite the program makes the sample restaurant itself
// on its first run; on MariaDB (SUITE_TEST_ENGINE=mariadb) the sample is
// installed on a new database of the server, as a set-up program would, and
// the program finds it in its connection file.
//
// A test touches widgets (found by object name or by the caption a person
// reads), answers message boxes and fills in dialogs, then checks what the
// screen shows and what the database holds. Each program's fixture says how
// the program is prepared and started, and what of the world outside it
// records.
class ProgramSystemTest : public ::testing::Test
{
protected:
    ProgramSystemTest();
    ~ProgramSystemTest() override;
    void SetUp() override;
    void TearDown() override;

    // What the program sets before its application object exists.
    virtual void prepareProgram() = 0;

    // The program's start routine: the application object, the arguments,
    // where it prints.
    using StartRoutine = std::function<bool(pos::PosApplication&, const QStringList&, QTextStream&)>;
    // Starts a program with that command line ("Ejemplo/admin/admin" logs
    // the administrator in on the sample); `outside` replaces the world
    // outside the program on its new application object first.
    void runProgram(const StartRoutine& start, const QString& commandLine,
                    const std::function<void(pos::PosApplication&)>& outside = {});
    // Ends the program without its normal end, as a killed process would
    // (nothing is closed or asked); the database stays.
    void killProgram();
    pos::PosApplication& program() { return *m_app; }

    // --- what a person sees and touches ----------------------------------
    // The visible widget of that object name, in any window (the newest
    // window first); fails the test when none is shown.
    template <typename T = QWidget>
    T* find(const char* name, QWidget* in = nullptr)
    {
        return qobject_cast<T*>(findWidget(T::staticMetaObject, name, in, true));
    }
    // The same, nullptr (and no failure) when none is shown.
    template <typename T = QWidget>
    T* shown(const char* name, QWidget* in = nullptr)
    {
        return qobject_cast<T*>(findWidget(T::staticMetaObject, name, in, false));
    }
    // A visible, enabled button showing that caption (the "&" of shortcuts
    // and the spaces around are ignored; a caption holding it counts).
    QAbstractButton* button(const QString& caption, QWidget* in = nullptr);
    // Taps a widget in its middle; fails the test when it is hidden or
    // disabled.
    void tap(QWidget* widget);
    void tap(const char* name, QWidget* in = nullptr) { tap(find<QWidget>(name, in)); }
    void tapCaption(const QString& caption, QWidget* in = nullptr);
    // Taps the row of a list or grid (its first column).
    void tapRow(QAbstractItemView* view, int row);
    // Types text into a widget, after giving it the focus.
    void type(QWidget* widget, const QString& text);
    void type(const char* name, const QString& text, QWidget* in = nullptr) { type(find<QWidget>(name, in), text); }
    // A picture of every shown window, for a person to look at
    // (build/screens/system/<test>-<name>-<n>.png).
    void snap(const QString& name);
    // Lets the program run what it queued (timers at zero, posted events).
    void settle();

    // --- what the program left behind -------------------------------------
    // A connection of the test's own to the program's database.
    db::Connection& db();
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    qint64 count(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toLongLong(); }

    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    QString startOutput;
    int quits = 0;

private:
    QWidget* findWidget(const QMetaObject& type, const char* name, QWidget* in, bool required);

    QTemporaryDir m_home;
    db::ConnectionInfo m_info;
    QString m_serverDatabase; // MariaDB: the database made for this test
    std::unique_ptr<db::Connection> m_db;
    std::unique_ptr<pos::PosApplication> m_app;
};

} // namespace system_tests

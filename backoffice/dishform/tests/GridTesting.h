#pragma once

// What the recipe grid tests share: a person's hand on a grid (tap a cell,
// type into its editor and press Enter, pick from a list, press a cell's
// button), and the catalogue rows a test starts from.

#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/GridRowSet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace dishform_testing {

// A picture of a screen for a person to look at, beside the test program
// (screens/<name>.png).
inline void snapshot(QWidget& screen, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(folder);
    EXPECT_TRUE(screen.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
}

class GridHand
{
public:
    explicit GridHand(QTableView* view) : m_view(view) {}

    widgets::GridRowSet* rows() const { return qobject_cast<widgets::GridRowSet*>(m_view->model()); }
    int column(const QString& field) const { return rows()->columnIndex(field); }
    QString text(int row, const QString& field) const { return rows()->text(row, field); }
    int rowCount() const { return rows()->count(); }

    // Lets the grid finish what a key started (the move to the next cell),
    // then closes an editor left open without keeping its text.
    void settle()
    {
        QCoreApplication::processEvents();
        for (QWidget* editor : openEditors())
            QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Taps the cell and opens its editor; nullptr when none opens.
    QWidget* open(int row, const QString& field)
    {
        settle();
        const QModelIndex at = m_view->model()->index(row, column(field));
        m_view->scrollTo(at);
        m_view->setCurrentIndex(at);
        m_view->edit(at);
        const QList<QWidget*> editors = openEditors();
        return editors.isEmpty() ? nullptr : editors.last();
    }

    // Types into the cell and presses Enter.
    void type(int row, const QString& field, const QString& text)
    {
        QWidget* editor = open(row, field);
        ASSERT_NE(editor, nullptr) << "no editor for " << field.toStdString();
        QLineEdit* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            line = editor->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr) << "no text in the editor of " << field.toStdString();
        line->selectAll();
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        else
            typeKeys(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }

    // Key by key, accented letters too.
    static void typeKeys(QWidget* widget, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(widget, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // What the cell's drop-down offers, every page of it.
    QStringList offered(int row, const QString& field)
    {
        QStringList out;
        auto* combo = qobject_cast<QComboBox*>(open(row, field));
        EXPECT_NE(combo, nullptr) << "no list for " << field.toStdString();
        if (!combo)
            return out;
        while (combo->model()->canFetchMore({}))
            combo->model()->fetchMore({});
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        settle();
        return out;
    }

    // Picks the entry of the cell's drop-down that starts with `entry` and
    // presses Enter.
    void pick(int row, const QString& field, const QString& entry)
    {
        auto* combo = qobject_cast<QComboBox*>(open(row, field));
        ASSERT_NE(combo, nullptr) << "no list for " << field.toStdString();
        while (combo->model()->canFetchMore({}))
            combo->model()->fetchMore({});
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0; ++i)
            if (combo->itemText(i).startsWith(entry))
                found = i;
        ASSERT_GE(found, 0) << entry.toStdString() << " is not offered in " << field.toStdString();
        combo->setCurrentIndex(found);
        QTest::keyClick(combo, Qt::Key_Return);
    }

    // Taps a check-box cell.
    void toggle(int row, const QString& field)
    {
        settle();
        const QModelIndex at = m_view->model()->index(row, column(field));
        m_view->model()->setData(at, at.data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                                 Qt::CheckStateRole);
    }

    // Presses the button of a cell.
    void pressButton(int row, const QString& field)
    {
        QWidget* editor = open(row, field);
        ASSERT_NE(editor, nullptr) << "no editor for " << field.toStdString();
        auto* button = editor->findChild<QToolButton*>(QStringLiteral("cmdCelda"));
        ASSERT_NE(button, nullptr) << "no button in " << field.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    QList<QWidget*> openEditors() const
    {
        QList<QWidget*> out;
        for (QWidget* w : m_view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->objectName().startsWith(QLatin1String("edt")) && w->isVisible())
                out << w;
        return out;
    }

private:
    QTableView* m_view;
};

} // namespace dishform_testing

/*
 * Wires a catalogue object to the restaurant's database and supplies the simulated input that
 * drives its dialogs. SetUp puts the data root and the user manager on one connection, hands both
 * to the catalogue, registers the dialogs and logs in. The input helpers find a widget by object
 * name or row text and send it mouse, key or close events, so the dialog's own handlers run; the
 * list readers return what is shown afterwards.
 */
#include "backoffice/menuworks/tests/CentresFixture.h"

#include "backoffice/menuworks/CentreForms.h"
#include "framework/gatekeep/LoginService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace centres_test {

void CentresDbTest::SetUp()
{
    RestaurantDatabaseTest::SetUp();
    // An ASSERT that fails in the base class leaves only that function, so its failure has to be
    // looked for before the connection is used.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(folders.isValid());
    root.setADOCnn(&cnn());
    users.SetConnection(&cnn());
    catalogue.Dataobjects = &root;
    catalogue.UM = &users;
    // The lambda reads installedPrinters when it is called, not now, so the list may still change
    // after registration.
    ASSERT_TRUE(menuworks::registerCentreForms(forms, [this] { return installedPrinters; }));
    cat = std::make_unique<menuworks::cTolvenaCat>(&forms);
    cat->SetObjects(&root, &catalogue);
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
}

void tap(QDialog& d, const char* button)
{
    // A failed ASSERT leaves tap alone; the calling test goes on with the failure recorded.
    auto* b = d.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

namespace {

template <typename List> bool tapFound(List* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // visualItemRect counts from the viewport, so a row scrolled out of view would put the click
    // outside it.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    return true;
}

} // namespace

bool tapRow(QListWidget* list, const QString& text)
{
    return tapFound(list, text);
}

bool tapRow(QTreeWidget* list, const QString& text)
{
    return tapFound(list, text);
}

bool toggleTick(QTreeWidget* list, const QString& text)
{
    if (!tapRow(list, text))
        return false;
    // The key acts on the current row, which the tap has just set.
    QTest::keyClick(list, Qt::Key_Space);
    return true;
}

void typeText(QWidget* box, const QString& text)
{
    // Each character travels as the text of the key event, so an "ñ" needs no key code of its own.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void clearAndType(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

void closeBox(QDialog& d)
{
    QCloseEvent event;
    QCoreApplication::sendEvent(&d, &event);
}

QStringList rows(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList rows(const QTreeWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

QStringList ticked(const QTreeWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            texts << list->topLevelItem(i)->text(0);
    return texts;
}

ScriptedDialogs::Handler fillEditor(QList<QPair<QString, QString>> texts, QList<QPair<QString, bool>> flags)
{
    // The handler runs after fillEditor has returned, so it keeps its own copies of both lists. It
    // returns an int, which rules out ASSERT here.
    return [texts, flags](QDialog& d) {
        for (const auto& [column, text] : texts) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("txt") + column);
            EXPECT_NE(box, nullptr) << column.toStdString();
            if (box)
                clearAndType(box, text);
        }
        for (const auto& [column, on] : flags) {
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("txt") + column);
            EXPECT_NE(box, nullptr) << column.toStdString();
            // Clicks only when the state differs, near the left edge where the box itself is
            // drawn.
            if (box && box->isChecked() != on)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        return d.result();
    };
}

int cancelEditor(QDialog& d)
{
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
    return d.result();
}

} // namespace centres_test

/*
 * Works the product editors as a person would: controls are found by object name, and typing, taps
 * and tab changes are sent as key and mouse events. The fixture wires the framework objects to the
 * test database, registers the editors and logs in before a test runs. Helpers that read or change
 * a field use two lookups that reach the inner line edit or combo box of a composite field. A
 * failed ASSERT leaves only the helper it stands in, so the calling test goes on unless it checks
 * for fatal failures.
 */
#include "backoffice/menuworks/tests/ProductEditing.h"

#include "backoffice/menuworks/dlgReceta.h"
#include "backoffice/menuworks/tests/TestForms.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/settings/AppVars.h"
#include "framework/widgets/FKField.h"
#include "framework/widgets/NumberField.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>

namespace menuworks_test {

void ProductEditorDbTest::SetUp()
{
    RestaurantDatabaseTest::SetUp();
    // A fatal failure in the base's SetUp returns only from that function; without this check the
    // wiring would go on over a database that is not ready.
    if (HasFatalFailure())
        return;
    root.setADOCnn(&cnn());
    users.SetConnection(&cnn());
    catalogue.Dataobjects = &root;
    catalogue.UM = &users;
    codes.setConnection(&cnn());
    ASSERT_TRUE(menuworks::registerProductEditors(forms));
    cat = std::make_unique<menuworks::cTolvenaCat>(&forms);
    cat->SetObjects(&root, &catalogue, &codes);
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
}

void ProductEditorDbTest::TearDown()
{
    // The entry class goes first, while the objects it was given pointers to still exist and
    // before the base ends its own part.
    cat.reset();
    RestaurantDatabaseTest::TearDown();
}

void ProductEditorDbTest::setSetting(const QString& key, const QVariant& value)
{
    settings::AppVars vars;
    vars.SetConnection(&cnn());
    ASSERT_TRUE(vars.Set(key, value)) << vars.lastErrorText().toStdString();
}

QWidget* widget(QDialog& d, const QString& name)
{
    auto* w = d.findChild<QWidget*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

namespace {

QLineEdit* textBox(QDialog& d, const QString& name)
{
    QWidget* w = widget(d, name);
    if (auto* number = qobject_cast<widgets::NumberField*>(w))
        return number->editor();
    return qobject_cast<QLineEdit*>(w);
}

QComboBox* list(QDialog& d, const QString& name)
{
    QWidget* w = widget(d, name);
    // A reference field wraps its drop-down list as a child; a plain combo box is used as it is,
    // and other widgets give null.
    if (qobject_cast<widgets::eFKField*>(w))
        return w->findChild<QComboBox*>(QStringLiteral("cboLista"));
    return qobject_cast<QComboBox*>(w);
}

} // namespace

void type(QDialog& d, const QString& name, const QString& text)
{
    QLineEdit* box = textBox(d, name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(box, ch.toLatin1());
        else // what the on-screen keyboard sends for "ó"
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void pick(QDialog& d, const QString& name, qint64 key)
{
    QComboBox* box = list(d, name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    // Key 0 means no choice and is looked up as the entry with empty text; other keys are matched
    // against the entries' data. Both searches give -1 when nothing matches.
    const int at = key == 0 ? box->findText(QString()) : box->findData(key);
    ASSERT_GE(at, 0) << name.toStdString() << " has no entry " << key;
    box->setCurrentIndex(at); // what tapping that entry of the open list does
}

void tap(QDialog& d, const QString& name)
{
    auto* button = d.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name.toStdString();
    // A check box reacts only on its indicator and label, so a click in the middle of a wide one
    // could miss; x = 10 aims at the left end.
    if (auto* check = qobject_cast<QCheckBox*>(button))
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(10, check->height() / 2));
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

QString shown(QDialog& d, const QString& name)
{
    // The condition decides whether the control is a list at all; a text box or number field gives
    // null here and is read below.
    if (QComboBox* box = qobject_cast<widgets::eFKField*>(widget(d, name)) || qobject_cast<QComboBox*>(widget(d, name))
                             ? list(d, name)
                             : nullptr)
        return box->currentText();
    QLineEdit* box = textBox(d, name);
    return box ? box->text() : QString();
}

qint64 chosen(QDialog& d, const QString& name)
{
    QComboBox* box = list(d, name);
    // With nothing chosen the data is invalid and converts to 0, so -1 is left to mean that there
    // is no such list.
    return box ? box->currentData().toLongLong() : -1;
}

bool checked(QDialog& d, const QString& name)
{
    auto* box = d.findChild<QCheckBox*>(name);
    EXPECT_NE(box, nullptr) << name.toStdString();
    return box && box->isChecked();
}

void showTab(QDialog& d, const QString& caption)
{
    auto* editor = qobject_cast<menuworks::dlgMatPrima*>(&d);
    ASSERT_NE(editor, nullptr);
    QTabWidget* tabs = editor->tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption && tabs->isTabVisible(i)) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
            ASSERT_EQ(tabs->currentIndex(), i) << caption.toStdString();
            return;
        }
    FAIL() << "no tab " << caption.toStdString();
}

namespace {

QListWidgetItem* lineOf(QDialog& d, const QString& list, const QString& text)
{
    auto* lines = d.findChild<QListWidget*>(list);
    EXPECT_NE(lines, nullptr) << list.toStdString();
    for (int i = 0; lines && i < lines->count(); ++i)
        if (lines->item(i)->text() == text)
            return lines->item(i);
    ADD_FAILURE() << list.toStdString() << " shows no " << text.toStdString();
    return nullptr;
}

} // namespace

void tapLine(QDialog& d, const QString& list, const QString& text)
{
    QListWidgetItem* line = lineOf(d, list, text);
    if (!line)
        return;
    QListWidget* lines = line->listWidget();
    ASSERT_TRUE(lines->isVisible()) << list.toStdString();
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // list widget itself.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(line).center());
}

bool ticked(QDialog& d, const QString& list, const QString& text)
{
    QListWidgetItem* line = lineOf(d, list, text);
    return line && line->checkState() == Qt::Checked;
}

void fillNewRawMaterial(QDialog& d, const QString& code, const QString& description)
{
    type(d, QStringLiteral("ctrlCodigo"), code);
    type(d, QStringLiteral("ctrlDescripcion"), description);
    pick(d, QStringLiteral("ctrlILinea"), 1);
    pick(d, QStringLiteral("ctrlIDivisa"), 1);
    showTab(d, QStringLiteral("Costos"));
    type(d, QStringLiteral("ctrlCostoUltimo"), QStringLiteral("5"));
    showTab(d, QStringLiteral("General"));
}

int cancel(QDialog& d)
{
    // The answer is arranged before the tap because the click runs the button's handler before it
    // returns.
    expectDropAnswered(d);
    tap(d, QStringLiteral("cmdCancelar"));
    return d.result();
}

} // namespace menuworks_test

#include "backoffice/host/systemtests/Backoffice.h"

#include "backoffice/host/BackofficeStart.h"
#include "framework/catalogkit/QueryBrowser.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace system_tests {

void BackofficeSystemTest::prepareProgram()
{
    backoffice::prepareProgram();
}

void BackofficeSystemTest::runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out)
{
    (m_start ? m_start : StartRoutine(backoffice::start))(app, QStringList{commandLine}, out);
}

void BackofficeSystemTest::startOtherProgram(const std::function<void()>& prepare, const StartRoutine& start,
                                             const QString& commandLine)
{
    prepare();
    m_start = start;
    startProgram(commandLine);
}

QWidget* BackofficeSystemTest::logIn()
{
    startProgram(QStringLiteral("Ejemplo/"));
    QWidget* login = find("frmLogIn");
    if (!login)
        return nullptr;
    type("Text1", QStringLiteral("admin"), login);
    type("Text2", QStringLiteral("admin"), login);
    tap("cmdAceptar", login);
    return find("frmBackoffice");
}

int BackofficeSystemTest::tapRecord(catalogkit::cQueryBrw* browser, qint64 key)
{
    for (int row = 0; browser && row < browser->view()->model()->rowCount(); ++row) {
        tapRow(browser->view(), row);
        if (browser->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong() == key)
            return row;
    }
    ADD_FAILURE() << "no record " << key << " in the browser";
    return -1;
}

void BackofficeSystemTest::retype(QDialog& d, const char* name, const QString& text)
{
    QWidget* control = find<QWidget>(name, &d);
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box && control)
        box = control->findChild<QLineEdit*>();
    ASSERT_TRUE(box) << name;
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    type(box, text);
}

void BackofficeSystemTest::fillNewRecipe(QDialog& d, const QString& code, const QString& name)
{
    retype(d, "ctrlCodigo", code);
    retype(d, "ctrlDescripcion", name);
    pickEntry(d, "ctrlILinea", QStringLiteral("Cocina"));
    pickEntry(d, "ctrlImpuestos", QStringLiteral("IVA"));
    auto* centres = find<QListWidget>("lvwCProduccion", &d);
    ASSERT_TRUE(centres);
    const int cocina = rowOf(centres, QStringLiteral("Cocina"));
    ASSERT_GE(cocina, 0);
    QTest::mouseClick(centres->viewport(), Qt::LeftButton, {}, centres->visualItemRect(centres->item(cocina)).center());
}

void BackofficeSystemTest::saveNewKitchenRecipe(QDialog& d, const QString& code, const QString& description)
{
    fillNewRecipe(d, code, description);
    showTab(d, QStringLiteral("Costos y precios"));
    retype(d, "ctrlCostoUltimo", QStringLiteral("12"));
    retype(d, "txtPrecio1", QStringLiteral("55"));
    tap("toolBtn7", &d);
}

} // namespace system_tests

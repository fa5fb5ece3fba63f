// A salesman captures a lead in the back office: "Nuevo prospecto" opens
// the questionnaire for the agent he works as, and one "Aceptar" keeps the
// contact, the company as a new customer, their relation, the project and
// its first call; the notes are typed through the entry keyboard a tap on
// a notes box opens. A user who is no sales agent is told so, and nothing
// opens.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/testing/ScriptedDialogs.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CityPicker.h"
#include "framework/widgets/FieldControls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using system_tests::BackofficeSystemTest;

// Drives the lead form end to end and then reads the database to see what one save left behind.
// Expected dialogs and messages are scripted first, and the tap that raises them comes after. The
// form's whole filling therefore runs inside the handler for dlgAlta, and the notes entry is a
// second handler registered while the first is still running. The two helpers serve that entry:
// one scrolls a box into view, the other taps it and types. The record checks depend on values
// chosen in the form, so a changed choice there needs its check changed too.
class LeadIntakeDayTest : public BackofficeSystemTest
{
protected:
    // Types into a notes box as a person at the touch screen does: a tap
    // opens the entry with a field of several lines and its keyboard, the
    // keys type the text, "Aceptar" puts it into the box.
    // Pages the form's scroll bars, a tap on a bar's track at a time, as a
    // finger does, until the box shows whole.
    void bringIntoView(QWidget* box)
    {
        auto* area = find<QScrollArea>("scrFormulario");
        ASSERT_TRUE(area && box);
        QWidget* viewport = area->viewport();
        // The place is measured afresh on each pass, since each page moves the box. The limit of
        // 40 ends the loop when paging stops bringing the box nearer.
        for (int step = 0; step < 40; ++step) {
            const QRect place(box->mapTo(viewport, QPoint(0, 0)), box->size());
            if (viewport->rect().contains(place))
                return;
            // The tap lands midway across the bar and two bar widths in from the end, which leaves
            // room for an arrow button there. A vertical bar 16 wide and 400 tall is tapped at (8,
            // 368) to go forward and at (8, 32) to go back.
            const auto page = [](QScrollBar* bar, bool forward) {
                const bool vertical = bar->orientation() == Qt::Vertical;
                const int length = vertical ? bar->height() : bar->width();
                const int across = vertical ? bar->width() : bar->height();
                const int along = forward ? length - 2 * across : 2 * across;
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                                  vertical ? QPoint(across / 2, along) : QPoint(along, across / 2));
            };
            QScrollBar* down = area->verticalScrollBar();
            QScrollBar* across = area->horizontalScrollBar();
            // Only one bar is paged per pass, the vertical one first. A box taller than the
            // viewport is not paged down, and a hidden bar is never tapped; when no case applies
            // the loop ends in the failure below.
            if (place.bottom() > viewport->height() && place.height() <= viewport->height() && down->isVisible())
                page(down, true);
            else if (place.top() < 0 && down->isVisible())
                page(down, false);
            else if (place.right() > viewport->width() && across->isVisible())
                page(across, true);
            else if (place.left() < 0 && across->isVisible())
                page(across, false);
            else
                break;
            // Lets the scroll and its pending layout take effect before the box is measured again.
            QCoreApplication::processEvents();
        }
        // Records the failure without stopping the caller, which still goes on to tap the box.
        ADD_FAILURE() << box->objectName().toStdString() << " could not be brought into view";
    }
    void tapTypeLines(QPlainTextEdit* box, const QString& text)
    {
        ASSERT_TRUE(box);
        bringIntoView(box);
        // Registered before the tap, because the entry opens and is worked through while that tap
        // is being handled.
        dialogs.expectDialog(QStringLiteral("dlgTexto"), [this, text](QDialog& entry) {
            EXPECT_TRUE(find<QPlainTextEdit>("txtTexto", &entry)) << "a notes box opens a field of several lines";
            tapKeys(find("kb", &entry), text);
            tap("cmdAceptar", &entry);
            return entry.result();
        });
        // The tap goes to the viewport, the child widget of a text edit that receives the mouse.
        tap(box->viewport());
        EXPECT_EQ(box->toPlainText(), text);
    }
};

TEST_F(LeadIntakeDayTest, AnAgentCapturesALeadInOneAceptarAndAUserWhoIsNoAgentIsToldWhy)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);

    // The administrator is no sales agent.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Su usuario no es agente de ventas"));
    tap("mnuAltaProyecto", window);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    EXPECT_TRUE(dialogs.allConsumed());

    // Ana López (agent 2) works under the administrator's user.
    ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE Agente SET UF_IUser = (SELECT Sys_PK FROM TUser WHERE Usuario = "
                                            "'admin') WHERE Sys_PK = 2")))
        << db().lastErrorText().toStdString();
    // Counted beforehand, so the check after saving holds however many projects the sample data
    // has.
    const qint64 projects = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Proyecto"))->toLongLong();
    // Taken once, so the date typed and the date looked up later agree even if midnight passes in
    // between.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    dialogs.expectDialog(QStringLiteral("dlgAlta"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Nuevo proyecto"));
        typeField(d, "ctrNombre", QStringLiteral("Rosa"));
        typeField(d, "ctrApellido", QStringLiteral("Gil"));
        typeField(d, "ctrEmpresa", QStringLiteral("Hotel Sol"));
        chooseOption(d, "ctrRel", QString::fromUtf8("Dueño/Accionista principal"));
        tap("chkDecision", &d);
        typeField(d, "ctrTel1", QStringLiteral("3312345678"));
        typeField(d, "ctrEmail1", QStringLiteral("rosa@sol.mx"));
        typeField(d, "ctrComoContactar", QStringLiteral("por las mañanas"));
        auto* city = find<widgets::eCtrCiudad>("CtrCiudad", &d);
        EXPECT_TRUE(city);
        // An EXPECT doesn't leave the handler, and an ASSERT can't be used in a lambda that
        // returns a value, hence the explicit guard.
        if (city)
            choose(city->list(), QString::fromUtf8("Guadalajara, Jalisco, México"));
        tap("Option3", &d);
        EXPECT_FALSE(find<QCheckBox>("chkPOS", &d)->isEnabled());
        type(find<widgets::eMemoField>("ctrRequisitos", &d)->editor(), QStringLiteral("Reservas y facturas"));
        chooseOption(d, "ctrActividad", QStringLiteral("Hotel"));
        chooseOption(d, "ctrPersonalidad", QStringLiteral("Persona moral"));
        chooseOption(d, "ctrEmpleados", QStringLiteral("11-20"));
        chooseOption(d, "ctrFacturacion", QString::fromUtf8("<= 4millones/año"));
        chooseOption(d, "ctrCuando", QString::fromUtf8("Lo más pronto posible"));
        chooseOption(d, "ctrComo", QString::fromUtf8("Implantación llave en mano"));
        typeDate(find<widgets::eDateField>("ctrFechaProx", &d)->editor(), tomorrow);
        chooseOption(d, "ctrHora", QStringLiteral("9:30"));
        // Unlike the requirements above, typed straight into their editor, these notes go through
        // the touch entry, which nests its own dialog in this one.
        tapTypeLines(find<widgets::eMemoField>("ctrNotas", &d)->editor(), QStringLiteral("Llamar antes de ir"));
        // A missing subject is asked for, and everything typed stays.
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("Indique el propósito del próximo contacto"));
        tap("cmdOk", &d);
        // Still being visible shows that the refused save left the form open for the subject to be
        // added.
        EXPECT_TRUE(d.isVisible());
        chooseOption(d, "ctrAsunto", QString::fromUtf8("Hacer presentación"));
        snap(QStringLiteral("nuevo-prospecto"));
        tap("cmdOk", &d);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    tap("mnuAltaProyecto", window);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();

    // Exactly one more: the refused first "Aceptar" must not have stored a project of its own.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Proyecto"))->toLongLong(), projects + 1);
    // Newest first, so the first row is the project just saved. The inner joins also demand its
    // company and contact: without either, the row would drop out and the checks would meet an
    // older project.
    const std::optional<db::Recordset> project =
        db().OpenRecordset(QStringLiteral("SELECT P.Sys_PK, P.UF_Status1, P.IMeta, P.IEjecutivo, P.Descripcion, "
                                          "P.Notas, O.Nombre AS Empresa, O.Sys_GUID_Cliente, C.Nombre AS Contacto "
                                          "FROM Proyecto P INNER JOIN Organizacion O ON O.Sys_PK = P.IOrganizacion "
                                          "INNER JOIN Persona C ON C.Sys_PK = P.IContacto ORDER BY P.Sys_PK DESC"));
    ASSERT_TRUE(project && project->hasRow());
    EXPECT_EQ(project->field(QStringLiteral("UF_Status1")).asLong(), 4) << "bought as soon as possible: hot";
    EXPECT_EQ(project->field(QStringLiteral("IMeta")).asLong(), 4) << "a reseller's goal";
    // The form was given no agent; 2 comes from the user linked to that agent above.
    EXPECT_EQ(project->field(QStringLiteral("IEjecutivo")).asLong(), 2);
    EXPECT_EQ(project->field(QStringLiteral("Descripcion")).asString(), QStringLiteral("Quiere ser distribuidor"));
    EXPECT_EQ(project->field(QStringLiteral("Empresa")).asString(), QStringLiteral("Hotel Sol"));
    EXPECT_EQ(project->field(QStringLiteral("Contacto")).asString(), QStringLiteral("Rosa"));
    // The company's row holds the customer's code, which leads to the Cliente record and appears
    // again in the notes.
    const QString code = project->field(QStringLiteral("Sys_GUID_Cliente")).asString();
    EXPECT_TRUE(code.startsWith(QStringLiteral("CPL-"))) << code.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nombre FROM Cliente WHERE Codigo = ?"), {code})->toString(),
              QStringLiteral("Hotel Sol"));
    const QString notes = project->field(QStringLiteral("Notas")).asString();
    EXPECT_TRUE(notes.startsWith(QStringLiteral("DISTRIBUIDOR\r\nReservas y facturas\r\nNIC: ") + code))
        << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("** EL CONTACTO TIENE CAPACIDAD DE DECISION **")));
    // The line breaks on both sides show that the typed notes stand on a line of their own.
    EXPECT_TRUE(notes.contains(QStringLiteral("\r\nLlamar antes de ir\r\n"))) << notes.toStdString();
    EXPECT_TRUE(notes.endsWith(QString::fromUtf8("Indicaciones para contactarle: por las mañanas")));
    const qint64 key = project->field(QStringLiteral("Sys_PK")).asLong();
    // One open activity of this project, at the date and hour typed as separate fields: tomorrow
    // and "9:30" become a single FInicio.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Actividad WHERE IProyecto = ? AND ITpActividad = 1 AND "
                                         "Hecho = 0 AND Asunto = ? AND FInicio = ?"),
                          {key, QString::fromUtf8("Hacer presentación"), QDateTime(tomorrow, QTime(9, 30))})
                  ->toLongLong(),
              1);
}

} // namespace

// The desk's lists as an agent works them, offscreen on both engines: the
// prospects of a status with their kinds, icons and colours; the projects
// with and without a pending call; the contacts' and organisations'
// commands through the CRM facade; the today list; the history notes and
// the e-mail history through the composer.
#include "crm/clientdesk/PartyEditor.h"
#include "crm/contactdeck/tests/DeskFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using contactdeck::ctrDnContacts;
using contactdeck::DeskRow;

// Fixture the database tests here share. A test writes its rows with helpers such as prospect() or
// with run(), opens the desk through the inherited setUp(agent, ...), works the widgets by object
// name and compares what the lists then hold. Answers to messages, inputs and dialogs are queued
// before the click that raises them.
class ContactDeskListsDbTest : public DeskFixture
{
protected:
    // The base fixture comes first, then the dialogs are registered, because the commands test
    // waits for dlgRel and dlgPersona by name when it clicks the desk's buttons.
    void SetUp() override
    {
        DeskFixture::SetUp();
        clientdesk::registerDialogs();
    }

    QComboBox* combo(const char* name) const { return find<QComboBox>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    // Finds a row by its key, so a test does not depend on the row's position. An unknown key
    // records a failure and yields an empty static row, which lets the remaining checks run
    // without an index of -1. The result is a reference: read it before anything rebuilds the
    // list.
    const DeskRow& row(ctrDnContacts::Tab t, const QString& key) const
    {
        static const DeskRow missing;
        const int at = list(t)->rows()->findKey(key);
        EXPECT_GE(at, 0) << key.toStdString();
        return at < 0 ? missing : list(t)->rows()->row(at);
    }
    // Returns the keys in list order, so a single comparison covers which rows are there, their
    // order and that none appears twice.
    QStringList keys(ctrDnContacts::Tab t) const
    {
        QStringList out;
        for (int i = 0; i < list(t)->count(); ++i)
            out << list(t)->rows()->row(i).key;
        return out;
    }
    // Inserts one prospect whose GUID and name follow from the key: 32 gives GC32 and "Prospecto
    // 32". The created time is bound twice, as Sys_DTCreated and as uf_Fecha. A failed ASSERT
    // leaves only this helper, so callers check HasFatalFailure() after their inserts.
    void prospect(int key, const QVariant& executive, int status, const QVariant& next, const QVariant& tipo = 1,
                  const QVariant& redirect = {}, const QVariant& interest = {}, const QVariant& colour = {},
                  const QVariant& verified = {}, const QVariant& contacted = {},
                  const QDateTime& created = QDateTime::currentDateTime())
    {
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO ut_icontact (Sys_PK, Sys_GUID, Sys_DTCreated, uf_Nombre, uf_IEjecutivo, uf_Status, "
                           "uf_proxcontac, uf_Tipo, uf_Redirect, uf_Interes, uf_color, uf_correoverif, uf_contactado, "
                           "uf_Fecha, uf_Comentarios) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Quiere precios')"),
            {key, QStringLiteral("GC%1").arg(key), created, QStringLiteral("Prospecto %1").arg(key), executive, status,
             next, tipo, redirect, interest, colour, verified, contacted, created}))
            << cnn().lastErrorText().toStdString();
    }
    // Makes a null that still carries its type, where a plain QVariant() is invalid and has none.
    // The tests bind it for empty dates and empty integer references.
    static QVariant none(QMetaType::Type type) { return QVariant(QMetaType(type)); }

    // Written through the pointer handed to each RecordingComposer. It belongs to the fixture, so
    // the calls of several composers collect in one log, in order.
    QStringList composerCalls;
};

// Plain TEST without the fixture: these rules take values and return values, so neither a desk nor
// a database is needed.
TEST(ContactDeskRulesTest, KindsProductsColoursAndTemperatureIcons)
{
    const QString site = QStringLiteral("tolvena.com");
    const QString demo = QStringLiteral("http://www.TOLVENA.com/BrandMart?demostracion_en_linea");
    const QVariant null;
    // A null tipo gives "Descarga" whatever the address says. With a tipo set, the address can
    // decide: the free course wins over the demo when both are present, and the demo counts only
    // on the site's own domain, compared without regard to case. Otherwise 0 is "Descarga" and 1
    // is "Contacto".
    const struct { QVariant tipo; QVariant redirect; const char* kind; } kinds[] = {
        {null, demo, "Descarga"},
        {null, QStringLiteral("x?Curso_Gratis"), "Descarga"},
        {0, null, "Descarga"},
        {1, null, "Contacto"},
        {1, demo, "Demo en línea"},
        {0, demo + QStringLiteral("&y?curso_gratis"), "Curso gratis"},
        {1, QStringLiteral("http://otro.com/brandmart?Demostracion_en_linea"), "Contacto"},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(contactdeck::tipoProspecto(k.tipo, k.redirect, site), QString::fromUtf8(k.kind)) << k.redirect.toString().toStdString();

    // Both address forms count, site/download/product and site/product/download, in either case
    // and with a query behind them. In the two rows with two addresses the product of the second
    // is expected. Text without a download address of the site comes back unchanged, as does empty
    // text.
    const struct { const char* text; const char* product; } products[] = {
        {"https://tolvena.com/Download/Curavi?x=1", "Curavi"},
        {"tolvena.com/download/brandmart y tolvena.com/pagora/download", "Pagora"},
        {"tolvena.com/download/scholaro tolvena.com/download/tomexa", "Tomexa"},
        {"tolvena.com/download/tolvena", "Tolvena"},
        {"otro.com/download/curavi", "otro.com/download/curavi"},
        {"Cursos de 'cocina'", "Cursos de 'cocina'"},
        {"", ""},
    };
    for (const auto& p : products)
        EXPECT_EQ(contactdeck::productoDescarga(QString::fromUtf8(p.text), site), QString::fromUtf8(p.product)) << p.text;

    // Only codes 1 to 4 have a colour of their own. Null, 0, numbers outside that range and text
    // that is no number fall back to black.
    const struct { QVariant code; QColor colour; } colours[] = {
        {null, Qt::black}, {0, Qt::black}, {1, QColor(0xFF, 0, 0)}, {2, QColor(0, 0x40, 0)},
        {3, QColor(0, 0, 0xFF)}, {4, QColor(0x80, 0, 0x80)}, {5, Qt::black}, {-1, Qt::black},
        {QStringLiteral("x"), Qt::black},
    };
    for (const auto& c : colours)
        EXPECT_EQ(contactdeck::colorRGB(c.code), c.colour) << c.code.toString().toStdString();

    // The index is the status. Statuses 1 to 4 map to the icon of the same number, but 6 maps to
    // 5, and 0, 5, 7 and 8 have none.
    const qint16 icons[] = {0, 1, 2, 3, 4, 0, 5, 0, 0};
    for (int status = 0; status <= 8; ++status)
        EXPECT_EQ(contactdeck::iconoStatus(status), icons[status]) << status;
}

TEST_F(ContactDeskListsDbTest, TheProspectListShowsTheChosenAgentsProspectsOfTheStatusWithKindIconsAndColours)
{
    const QString site = contactdeck::siteDomain();
    // Taken once, so the dates stored and the texts expected further down come from the same
    // instant.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime past = now.addDays(-2);
    const QDateTime future = now.addDays(2);
    const QVariant noDate = none(QMetaType::QDateTime);
    // Prospects 1 to 3 belong to agent 1 in status 0 and should be listed. Number 4 differs in
    // status, 5 in agent, and 6 and 7 have no agent, one stored as NULL and the other as 0.
    prospect(1, 1, 0, noDate, QVariant(), QStringLiteral("http://") + site + QStringLiteral("/brandmart?Demostracion_en_linea"));
    prospect(2, 1, 0, past, 1, QStringLiteral("a?Curso_Gratis"), site + QStringLiteral("/download/curavi"), 1, 1, 0);
    prospect(3, 1, 0, future, 0, QVariant(), QStringLiteral("Cursos"), 0, 0, 1, now.addDays(-3));
    prospect(4, 1, 1, noDate, 1, QVariant(), QVariant(), 3, 1, 1);
    prospect(5, 2, 0, noDate);
    prospect(6, QVariant(QMetaType(QMetaType::Int)), 0, noDate);
    prospect(7, 0, 0, noDate);
    // An ASSERT that fails inside prospect() ends the helper but not the test, so the test has to
    // stop itself before it works with incomplete data.
    ASSERT_FALSE(HasFatalFailure());

    // This is the desk fixture's setUp, not the SetUp that GoogleTest calls. It comes after the
    // inserts because opening the desk can already read lists: the today test checks its rows
    // directly after this call.
    setUp(1, true);
    tapTab(ctrDnContacts::Prospectos);
    EXPECT_EQ(keys(ctrDnContacts::Prospectos), (QStringList{"K1", "K2", "K3"})) << "Agendar first, then by next contact";
    const DeskRow& scheduled = row(ctrDnContacts::Prospectos, QStringLiteral("K1"));
    EXPECT_EQ(scheduled.text, QStringLiteral("Descarga")) << "uf_Tipo NULL even with the demo address";
    EXPECT_EQ(scheduled.column(2), QStringLiteral("Agendar"));
    EXPECT_FALSE(scheduled.cellIcons.contains(2));
    // The icon combines two flags as 1 + verified + 2 x contacted, with NULL counting as 0. K1 has
    // neither and gets 1, K2 is verified and gets 2, K3 is contacted and gets 3, K4 is both and
    // gets 4.
    EXPECT_EQ(scheduled.icon, 1);
    EXPECT_EQ(scheduled.foreColor, QColor(Qt::black));
    EXPECT_FALSE(scheduled.bold);
    EXPECT_EQ(scheduled.column(3), QStringLiteral("Prospecto 1"));
    EXPECT_EQ(scheduled.column(4), QString()) << "NULL as empty text";
    EXPECT_EQ(scheduled.column(12), QStringLiteral("000"));
    // The tag joins the comment and the redirect address with a CR LF.
    EXPECT_EQ(scheduled.tag, QStringLiteral("Quiere precios\r\nhttp://") + site
                                 + QStringLiteral("/brandmart?Demostracion_en_linea"));

    const DeskRow& overdue = row(ctrDnContacts::Prospectos, QStringLiteral("K2"));
    EXPECT_EQ(overdue.text, QStringLiteral("Curso gratis"));
    EXPECT_EQ(overdue.column(1), QStringLiteral("Curavi"));
    EXPECT_EQ(overdue.column(2), past.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // A dated contact carries an icon in its cell, 5 when the date has passed and 6 when it is
    // still ahead, on the same background colour. "Agendar" has no date and so no icon.
    EXPECT_EQ(overdue.cellIcons.value(2), 5);
    EXPECT_EQ(overdue.cellColors.value(2), QColor(0x80, 0x80, 0xFF));
    // Colour code 1 does two things: it turns the row red, as colorRGB does, and makes it bold.
    EXPECT_EQ(overdue.foreColor, QColor(0xFF, 0, 0));
    EXPECT_TRUE(overdue.bold);
    EXPECT_EQ(overdue.icon, 2) << "address checked, not contacted";

    const DeskRow& later = row(ctrDnContacts::Prospectos, QStringLiteral("K3"));
    EXPECT_EQ(later.text, QStringLiteral("Descarga"));
    EXPECT_EQ(later.column(1), QStringLiteral("Cursos")) << "an unknown interest is shown as it is";
    EXPECT_EQ(later.cellIcons.value(2), 6);
    EXPECT_EQ(later.cellColors.value(2), QColor(0x80, 0x80, 0xFF));
    EXPECT_FALSE(later.bold) << "colour 0 is no mark";
    EXPECT_EQ(later.icon, 3);
    EXPECT_EQ(later.column(11), now.addDays(-3).toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(later.column(12), QStringLiteral("003")) << "made three days ago";

    // Another status lists its own, and the change-state combo offers the
    // others with their codes.
    touchRow(ctrDnContacts::Prospectos, QStringLiteral("K2"));
    EXPECT_TRUE(find<QLineEdit>("txtText")->isEnabled());
    combo("cbStatus")->setCurrentIndex(1);
    EXPECT_EQ(keys(ctrDnContacts::Prospectos), QStringList{"K4"});
    EXPECT_FALSE(find<QLineEdit>("txtText")->isEnabled()) << "the selected prospect left the list";
    EXPECT_EQ(row(ctrDnContacts::Prospectos, QStringLiteral("K4")).icon, 4);
    // The prompt and "Recibido" both carry the code 0, so the code alone cannot tell them apart;
    // only the position can. The state being listed, 1, is left out of the choices.
    QStringList changes;
    for (int i = 0; i < combo("Combo1")->count(); ++i)
        changes << combo("Combo1")->itemText(i) + QLatin1Char('=') + combo("Combo1")->itemData(i).toString();
    EXPECT_EQ(changes, (QStringList{"<Cambiar estado>=0", "Recibido=0", QString::fromUtf8("Sin interés=2"), "Oportunidad=3"}));
    EXPECT_EQ(combo("Combo1")->currentIndex(), 0);

    // Rebuilt for the same agent, the row chosen before is chosen again.
    combo("cbStatus")->setCurrentIndex(0);
    touchRow(ctrDnContacts::Prospectos, QStringLiteral("K3"));
    desk->SelAgente(1);
    EXPECT_EQ(keys(ctrDnContacts::Prospectos), (QStringList{"K1", "K2", "K3"}));
    EXPECT_EQ(list(ctrDnContacts::Prospectos)->selectedKey(), QStringLiteral("K3"));
    EXPECT_TRUE(find<QLineEdit>("txtText")->isEnabled());

    // "< Sin asignar >" lists the prospects of nobody: NULL or 0.
    desk->SelAgente(0);
    // K5 stays out because it belongs to agent 2.
    EXPECT_EQ(keys(ctrDnContacts::Prospectos), (QStringList{"K6", "K7"}));

    // "Seleccionar todos" marks every row and takes the marks off again.
    QCheckBox* all = find<QCheckBox>("Check1");
    all->click();
    for (int i = 0; i < list(ctrDnContacts::Prospectos)->count(); ++i)
        EXPECT_TRUE(list(ctrDnContacts::Prospectos)->rows()->row(i).checked);
    all->click();
    for (int i = 0; i < list(ctrDnContacts::Prospectos)->count(); ++i)
        EXPECT_FALSE(list(ctrDnContacts::Prospectos)->rows()->row(i).checked);
}

TEST_F(ContactDeskListsDbTest, WithNoAgentChosenTheProspectListStaysEmptyAndTheDetailLocked)
{
    // A prospect without an agent is what "< Sin asignar >" would list, so an empty list here
    // shows that no choice at all is not treated as that entry.
    prospect(6, QVariant(QMetaType(QMetaType::Int)), 0, none(QMetaType::QDateTime));
    ASSERT_FALSE(HasFatalFailure());
    setUp(0, false);
    // Index -1 means that the combo has no current entry, which differs from an entry whose agent
    // is 0.
    ASSERT_EQ(combo("cbAgente")->currentIndex(), -1);
    tapTab(ctrDnContacts::Prospectos);
    EXPECT_EQ(list(ctrDnContacts::Prospectos)->count(), 0);
    EXPECT_FALSE(find<QLineEdit>("txtText")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("cmdIntro")->isEnabled());
    tapTab(ctrDnContacts::Proyectos);
    EXPECT_EQ(list(ctrDnContacts::Proyectos)->count(), 0);
}

// Adds one person and one organisation, both with key 901, that the projects refer to, and helpers
// for projects and their calls.
class ContactDeskProjectsDbTest : public ContactDeskListsDbTest
{
protected:
    void SetUp() override
    {
        ContactDeskListsDbTest::SetUp();
        // A fatal failure in the parent's SetUp returns only from that function, so it is checked
        // here before more rows are written.
        if (HasFatalFailure())
            return;
        // Apellido2 is not given, and so the full name is expected with a trailing blank, "Eva Sol
        // ".
        run("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, AutoID, EMail) "
            "VALUES (901, 'P901', 'Eva', 'Sol', 'SOL EVA', 'eva@sol.mx')");
        run("INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre, Tel1) VALUES (901, 'O901', 'Hotel Sol', '33 1111')");
    }
    // Inserts a project for organisation 901 with colour code 2, which the list shows as dark
    // green. The start date is key - 1000 days from now, so 901 began 99 days ago and a higher key
    // means a later start.
    void project(int key, int status, const QVariant& amount, const QVariant& contact = 901, int executive = 1)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IMeta, "
                                                 "IOrganizacion, IContacto, IEjecutivo, UF_Status1, UF_Color, UF_monto, "
                                                 "FInicio) VALUES (?, ?, ?, 17, 901, ?, ?, ?, 2, ?, ?)"),
                                  {key, QStringLiteral("GY%1").arg(key), QStringLiteral("Proyecto %1").arg(key), contact,
                                   executive, status, amount, QDateTime::currentDateTime().addDays(key - 1000)}))
            << cnn().lastErrorText().toStdString();
    }
    // Adds a call with a running number that the tests can recognise in its subject. The values
    // stand in a braced list, which C++ evaluates from left to right, so the GUID and the subject
    // get the same number: GV2 goes with "Llamar 2".
    void activity(int project, const QDateTime& start, bool done = false)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Actividad (Sys_GUID, Asunto, IProyecto, ITpActividad, "
                                                 "Hecho, FInicio) VALUES (?, ?, ?, 1, ?, ?)"),
                                  {QStringLiteral("GV%1").arg(++activities), QStringLiteral("Llamar %1").arg(activities),
                                   project, done ? 1 : 0, start}))
            << cnn().lastErrorText().toStdString();
    }
    // Starts at 0 in each test, since GoogleTest builds a new fixture object for each one.
    int activities = 0;
};

TEST_F(ContactDeskProjectsDbTest, PendingProjectsComeFirstOnceEachAndTheOpenOnesWithoutACallAfterThem)
{
    // Midnight at the start of tomorrow, which keeps the calls dated from it in the future at
    // whatever hour the test runs.
    const QDateTime base = QDate::currentDate().startOfDay().addDays(1);
    project(901, 6, 1234.5);                 // lost, a call pending
    activity(901, base.addSecs(3 * 3600));
    activity(901, base.addSecs(3600));       // the earlier of two
    project(902, 5, 0);             // won, nothing pending
    project(903, 7, 0);             // created, nothing pending
    activity(903, base, true);               // a call done does not count
    project(904, 2, 0);             // open, nothing pending
    project(905, 1, 10, none(QMetaType::Int)); // no contact person
    activity(905, base.addSecs(600));
    project(906, 7, 0);             // created, a call pending
    activity(906, base.addSecs(7200));
    project(907, 2, 0, 901, 2);     // another agent's
    ASSERT_FALSE(HasFatalFailure());

    setUp(1, true);
    tapTab(ctrDnContacts::Proyectos);
    // The calls order the first two, K901 an hour after base and K906 two hours after. 902 and 903
    // are closed or merely created with no call pending, and 907 is another agent's, so those
    // three are absent. A pending call brings in even a lost project.
    EXPECT_EQ(keys(ctrDnContacts::Proyectos), (QStringList{"K901", "K906", "K904", "K905"}));
    const DeskRow& lost = row(ctrDnContacts::Proyectos, QStringLiteral("K901"));
    EXPECT_EQ(lost.icon, 5);
    EXPECT_EQ(lost.text, QLocale().toString(base.addSecs(3600), QLocale::ShortFormat)) << "dated by the earlier call";
    EXPECT_EQ(lost.column(1), QStringLiteral("Llamada"));
    // The second call inserted is the earlier one, so its number shows that the subject comes from
    // the same call as the date.
    EXPECT_EQ(lost.column(2), QStringLiteral("Llamar 2"));
    EXPECT_EQ(lost.column(3), QStringLiteral("Desarrollo a la medida"));
    EXPECT_EQ(lost.column(4), QStringLiteral("Hotel Sol"));
    EXPECT_EQ(lost.column(6), QStringLiteral("1,234.50"));
    EXPECT_EQ(lost.column(7), QStringLiteral("Eva Sol ")) << "no second surname";
    EXPECT_EQ(lost.column(8), QStringLiteral("eva@sol.mx"));
    EXPECT_EQ(lost.column(9), QStringLiteral("33 1111"));
    EXPECT_EQ(lost.foreColor, QColor(0, 0x40, 0));
    EXPECT_EQ(row(ctrDnContacts::Proyectos, QStringLiteral("K906")).icon, 0) << "a created project has no icon";
    EXPECT_EQ(row(ctrDnContacts::Proyectos, QStringLiteral("K906")).column(6), QStringLiteral("0.00"));
    // Project 905 has a call pending but no contact person, and it is expected among the projects
    // without a call: no date, "< Ninguna >" and "<Definir>", although an amount of 10 was stored.
    const DeskRow& gone = row(ctrDnContacts::Proyectos, QStringLiteral("K905"));
    EXPECT_EQ(gone.text, QString());
    EXPECT_EQ(gone.column(1), QStringLiteral("< Ninguna >"));
    EXPECT_EQ(gone.column(2), QStringLiteral("Revise el estado del proyecto"));
    EXPECT_EQ(gone.column(5), QStringLiteral("Proyecto 905"));
    EXPECT_EQ(gone.column(6), QStringLiteral("<Definir>"));
    EXPECT_EQ(gone.column(7), QString());

    // "Perdidos" asks both statements for state 6; the selection survives
    // a rebuild it is still part of.
    touchRow(ctrDnContacts::Proyectos, QStringLiteral("K904"));
    // Position 5 stands for state 6, so the combo's index must not be used as the state code.
    combo("Combo2")->setCurrentIndex(5);
    EXPECT_EQ(keys(ctrDnContacts::Proyectos), QStringList{"K901"});
    combo("Combo2")->setCurrentIndex(0);
    // K904 was not in the list of lost projects, so it is chosen again before the rebuild that has
    // to keep it.
    touchRow(ctrDnContacts::Proyectos, QStringLiteral("K904"));
    combo("Combo2")->setCurrentIndex(2);
    EXPECT_EQ(keys(ctrDnContacts::Proyectos), QStringList{"K904"});
    EXPECT_EQ(list(ctrDnContacts::Proyectos)->selectedKey(), QStringLiteral("K904"));
}

TEST_F(ContactDeskListsDbTest, ContactAndOrganisationCommandsGoThroughTheFacade)
{
    // Ana has an empty first surname and a NULL second one, two kinds of missing value that must
    // both read as empty text.
    run("INSERT INTO Persona (Sys_PK, Sys_GUID, Codigo, Nombre, Apellido1, Apellido2, AutoID, IEjecutivo) "
        "VALUES (12, 'P12', 'C12', 'Ana', '', NULL, 'ANA', 1)");
    run("INSERT INTO Persona (Sys_PK, Sys_GUID, Codigo, Nombre, Apellido1, AutoID, IEjecutivo) "
        "VALUES (13, 'P13', 'C13', 'Luis', 'O''Brien', 'OBRIEN LUIS', 2)");
    setUp(1, true);

    // An agent's contacts; "< Sin asignar >" lists everyone.
    tapTab(ctrDnContacts::Contactos);
    EXPECT_EQ(keys(ctrDnContacts::Contactos), QStringList{"PK12"});
    EXPECT_EQ(row(ctrDnContacts::Contactos, QStringLiteral("PK12")).column(2), QString());
    desk->SelAgente(0);
    // Counted from the table, so persons stored before this test do not upset the expectation.
    const int everyone = int(scalar(QStringLiteral("SELECT COUNT(*) FROM Persona")).toLongLong());
    EXPECT_EQ(list(ctrDnContacts::Contactos)->count(), everyone);
    EXPECT_EQ(row(ctrDnContacts::Contactos, QStringLiteral("PK13")).column(2), QStringLiteral("O'Brien"));

    // Nothing selected: the two refusals.
    list(ctrDnContacts::Contactos)->selectRow(-1);
    // The answer is queued first because the click runs the whole command, message included,
    // before it returns.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe seleccionar un elemento a eliminar."));
    button("deleteContact")->click();

    // The relations of a contact without surnames (the second one NULL).
    list(ctrDnContacts::Contactos)->selectRow(list(ctrDnContacts::Contactos)->rows()->findKey(QStringLiteral("PK12")));
    QString caption;
    // The handler runs while the button's click is being handled, so the caption is filled by the
    // time it is compared. Returning 0 closes the dialog as rejected.
    dialogs.expectDialog(QStringLiteral("dlgRel"), [&caption](QDialog& d) {
        caption = d.windowTitle();
        return 0;
    });
    button("showContactRelations")->click();
    // Name, blank, empty surname, blank, empty surname and full stop: hence two blanks before the
    // stop.
    EXPECT_EQ(caption, QStringLiteral("Relaciones del contacto: Ana  ."));

    // A new contact cancelled still rebuilds the list.
    run("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, AutoID) VALUES (14, 'P14', 'Zoe', 'Paz', 'ZOE')");
    dialogs.expectDialog(QStringLiteral("dlgPersona"), [](QDialog&) { return 0; });
    button("addContact")->click();
    // PK14 went straight into the table after the list was last read, so it can only be found if
    // the command read the list again.
    EXPECT_GE(list(ctrDnContacts::Contactos)->rows()->findKey(QStringLiteral("PK14")), 0);

    // A person gone since the list was read cannot be edited.
    list(ctrDnContacts::Contactos)->selectRow(list(ctrDnContacts::Contactos)->rows()->findKey(QStringLiteral("PK14")));
    run("DELETE FROM Persona WHERE Sys_PK = 14");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al consultar los datos: "));
    button("editContact")->click();

    // Organisations: an agent without any keeps "Eliminar" and refuses it.
    desk->SelAgente(3);
    tapTab(ctrDnContacts::Organizaciones);
    EXPECT_EQ(list(ctrDnContacts::Organizaciones)->count(), 0);
    EXPECT_TRUE(button("deleteOrganization")->isEnabled());
    EXPECT_FALSE(button("editOrganization")->isEnabled());
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista."));
    button("deleteOrganization")->click();
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_TRUE(dialogs.allConsumed());
    // Checks every message of this test, refusals and the read error alike, for having no icon.
    for (const auto& seen : messages.messagesSeen())
        EXPECT_EQ(seen.icon, ui::Icon::None) << seen.text.toStdString();
}

TEST_F(ContactDeskListsDbTest, ANoteIsStoredCleanUnderTheUserAndTheTimeAndBlanksOrFailuresWriteNothing)
{
    prospect(21, 1, 0, none(QMetaType::QDateTime));
    ASSERT_FALSE(HasFatalFailure());
    // Two notes a day apart, stored oldest first, so the order in the history box cannot be mere
    // insertion order.
    run("INSERT INTO xt_biticontact (uf_Tiempo, uf_Mensaje, uf_Usuario, uf_Iicontact) "
        "VALUES ('2026-01-02 10:00:00', 'primera', 'eva', 21)");
    run("INSERT INTO xt_biticontact (uf_Tiempo, uf_Mensaje, uf_Usuario, uf_Iicontact) "
        "VALUES ('2026-01-03 10:00:00', 'segunda', 'eva', 21)");
    setUp(1, true, QStringLiteral("ana"));
    tapTab(ctrDnContacts::Prospectos);
    touchRow(ctrDnContacts::Prospectos, QStringLiteral("K21"));
    QPlainTextEdit* history = find<QPlainTextEdit>("txtBit");
    EXPECT_TRUE(history->toPlainText().startsWith(QStringLiteral("eva [")));
    EXPECT_LT(history->toPlainText().indexOf(QStringLiteral("segunda")), history->toPlainText().indexOf(QStringLiteral("primera")))
        << "newest first";

    // "Nota" asks for the text; apostrophes and line breaks go.
    messages.expectInput(QStringLiteral("it's\r\nok"), QStringLiteral("Nota:"));
    button("cmdNote")->click();
    // The apostrophe and both line break characters are dropped and nothing takes their place, so
    // "it's", CR LF, "ok" becomes "itsok". The highest key is the note just written.
    EXPECT_EQ(testing_support::queryRows(cnn(), QStringLiteral("SELECT uf_Mensaje, uf_Usuario, uf_Iicontact FROM "
                                                               "xt_biticontact ORDER BY Sys_PK DESC LIMIT 1")),
              QStringList{"itsok|ana|21"});
    EXPECT_TRUE(history->toPlainText().startsWith(QStringLiteral("ana [")));
    EXPECT_TRUE(history->toPlainText().contains(QStringLiteral("\nitsok\n")));
    EXPECT_TRUE(find<QLineEdit>("txtText")->text().isEmpty());
    const QDateTime stamped =
        scalar(QStringLiteral("SELECT uf_Tiempo FROM xt_biticontact WHERE uf_Mensaje = 'itsok'")).toDateTime();
    // The minute leaves room for a slow run, while a time stamped in another time zone would be
    // off by far more.
    EXPECT_LE(qAbs(stamped.secsTo(QDateTime::currentDateTime())), 60) << "the workstation's time on both engines";

    // Blanks in the box, then Enter: refused, nothing written.
    const qint64 lines = scalar(QStringLiteral("SELECT COUNT(*) FROM xt_biticontact")).toLongLong();
    QLineEdit* box = find<QLineEdit>("txtText");
    box->setText(QStringLiteral("   "));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe escribir un mensaje"));
    // Enter in the box is a second way to store a note, beside the button used further down.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM xt_biticontact")).toLongLong(), lines);

    // A connection that fails: its text is shown and the box keeps the note.
    std::unique_ptr<db::Connection> closed = database().openAnother();
    ASSERT_TRUE(closed);
    closed->Close();
    // Handing the desk a closed connection already raises a message, so this one is queued before
    // SetObjects.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al conectar al servidor."));
    desk->SetObjects(closed.get(), 1, true, QStringLiteral("ana"));
    box->setText(QStringLiteral("Llamar el lunes"));
    // No text is given, so any wording of the failed insert is accepted.
    messages.expectMessage(ui::Answer::Ok);
    button("cmdIntro")->click();
    EXPECT_EQ(box->text(), QStringLiteral("Llamar el lunes"));
    // Counted over the fixture's own connection, which is still open.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM xt_biticontact")).toLongLong(), lines);
    EXPECT_TRUE(messages.allConsumed());
    // The desk was given a bare pointer to a connection that this test owns and destroys on
    // leaving, so it is handed the fixture's connection again before that happens.
    desk->SetObjects(&cnn(), 1, true, QStringLiteral("ana"));
}

TEST_F(ContactDeskProjectsDbTest, AProjectsNoteNamesTheProjectAndTheTodayListShowsEachDueRecordOnce)
{
    const QDateTime today = QDate::currentDate().startOfDay();
    project(931, 2, 0);
    activity(931, today.addSecs(11 * 3600));
    // Two due calls on one project would make two rows if the list did not keep a single one for
    // each record.
    activity(931, today.addDays(-1).addSecs(9 * 3600));  // also left from yesterday
    prospect(32, 1, 0, today.addDays(-1).addSecs(8 * 3600));
    prospect(33, 1, 0, none(QMetaType::QDateTime));
    ASSERT_FALSE(HasFatalFailure());
    setUp(1, true, QStringLiteral("ana"));

    // Prospects carry the prefix K and projects P. The prospect without a date comes first, then
    // today's call, then what is left from yesterday.
    EXPECT_EQ(keys(ctrDnContacts::Hoy), (QStringList{"K33", "P931", "K32"}));
    EXPECT_EQ(row(ctrDnContacts::Hoy, QStringLiteral("K33")).column(1), QStringLiteral("URGENTE"));
    // A call due today shows only its time; an entry from an earlier day, like K32 below, shows
    // date and time.
    EXPECT_EQ(row(ctrDnContacts::Hoy, QStringLiteral("P931")).column(1),
              QLocale().toString(QTime(11, 0), QLocale::ShortFormat))
        << "qhoy's row, not yesterday's";
    EXPECT_EQ(row(ctrDnContacts::Hoy, QStringLiteral("K32")).column(1),
              QLocale().toString(today.addDays(-1).addSecs(8 * 3600), QLocale::ShortFormat));

    // A project's note, then its e-mail history from the today list.
    tapTab(ctrDnContacts::Proyectos);
    touchRow(ctrDnContacts::Proyectos, QStringLiteral("K931"));
    find<QLineEdit>("txtText")->setText(QStringLiteral("Cotizar"));
    button("cmdIntro")->click();
    // A project's note stores contact 0 and the project's key, where the prospect's note in the
    // test above stores the prospect's key as contact.
    EXPECT_EQ(testing_support::queryRows(cnn(), QStringLiteral("SELECT uf_Iicontact, uf_IProy FROM xt_biticontact WHERE "
                                                               "uf_Mensaje = 'Cotizar'")),
              QStringList{"0|931"});

    // Each request for a composer gets a new object, and all of them write to composerCalls.
    desk->setMailComposerFactory([this] { return std::make_unique<RecordingComposer>(&composerCalls); });
    tapTab(ctrDnContacts::Prospectos);
    tapTab(ctrDnContacts::Hoy);
    touchRow(ctrDnContacts::Hoy, QStringLiteral("P931"));
    button("Command7")->click();
    touchRow(ctrDnContacts::Hoy, QStringLiteral("K32"));
    button("Command7")->click();
    // The history is asked for by a prefix and the record's GUID: PY. with GY931 for the project,
    // CT. with GC32 for the prospect. Each click sets a composer up first, under the user's name.
    EXPECT_EQ(composerCalls, (QStringList{"SetUp cnn R: ana", "ShowHistory PY.GY931", "SetUp cnn R: ana",
                                          "ShowHistory CT.GC32"}));

    // A prospect deleted meanwhile has no recipient.
    run("DELETE FROM ut_icontact WHERE Sys_PK = 32");
    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("No se puede ubicar información del destinatario"));
    button("Command7")->click();
    EXPECT_EQ(composerCalls.size(), 4);
    EXPECT_TRUE(messages.allConsumed());

    // With "< Sin asignar >" the today list keeps its rows, the filters go back.
    combo("cbStatus")->setCurrentIndex(2);
    combo("Combo2")->setCurrentIndex(3);
    desk->SelAgente(0);
    // Taken after the change of agent, so the comparison covers only what RefreshRobot does to the
    // rows.
    const QStringList before = keys(ctrDnContacts::Hoy);
    desk->RefreshRobot();
    EXPECT_EQ(keys(ctrDnContacts::Hoy), before);
    EXPECT_EQ(combo("cbStatus")->currentIndex(), 0);
    EXPECT_EQ(combo("Combo2")->currentIndex(), 0);
}

} // namespace

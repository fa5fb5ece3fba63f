// The contact desk as the host sets it up, driven through its own widgets
// offscreen on both engines: the connection and engine checks, the agent
// choice, the start view, the tabs, the search, a project's telephones, the
// counters, the today list, the call panel's bar and the layout.
#include "crm/campaigner/Campaigner.h"
#include "crm/clientdesk/Clientdesk.h"
#include "crm/contactdeck/tests/DeskFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

using contactdeck::ctrDnContacts;

// One tick of the timer, as its interval ending would give it.
void tick(QTimer* timer)
{
    // The signal is invoked by name and directly, so the slots have run when this returns and no
    // test has to wait for the interval. A failed ASSERT leaves only this helper, not the test
    // that called it.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

class ContactDeskDbTest : public DeskFixture
{
protected:
    QComboBox* agents() const { return find<QComboBox>("cbAgente"); }
    // Where the moving parts of the tab strip stand.
    QList<int> stripPlaces() const
    {
        // The x of labels 3 and 4, then the strip's x and width, in that order: the tests below
        // compare the four numbers as one list.
        QWidget* strip = find<QWidget>("picColors");
        return {tab(3)->x(), tab(4)->x(), strip->x(), strip->width()};
    }
};

// The digits must follow the first letter at once: "K12" gives 12, but "Kx1" gives 0. The largest
// case is the top of the qint32 range, and 40000 would not fit in 16 bits.
TEST(ContactDeskKeysTest, ARowKeyIsTheNumberAfterItsLetterAndAKeyWithoutDigitsIsZero)
{
    const struct { const char* key; qint32 number; } cases[] = {
        {"K12", 12}, {"P40000", 40000}, {"K", 0}, {"", 0}, {"Kx1", 0}, {"K2147483647", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contactdeck::rowKeyNumber(QLatin1String(c.key)), c.number) << c.key;
}

TEST(ContactDeskEngineTest, TheProbeTriesNowThenGetdateAndAnswersTheFirstThatRuns)
{
    // The list of tried statements matters as much as the code: when NOW() runs, GETDATE() must
    // not be sent at all, and code 0 comes only after both have failed.
    const struct { bool now; bool getdate; qint16 code; QStringList tried; } cases[] = {
        {true, true, 1, {"SELECT NOW()"}},
        {false, true, 2, {"SELECT NOW()", "SELECT GETDATE()"}},
        {false, false, 0, {"SELECT NOW()", "SELECT GETDATE()"}},
    };
    for (const auto& c : cases) {
        QStringList tried;
        // A connection that runs only the statements it is told to.
        const auto runs = [&](const QString& sql) {
            tried << sql;
            return sql.contains(QStringLiteral("NOW")) ? c.now : c.getdate;
        };
        // This desk is given no connection, so the function passed in is all that GetMotor has to
        // go by.
        ctrDnContacts desk;
        EXPECT_EQ(desk.GetMotor(runs), c.code);
        EXPECT_EQ(tried, c.tried);
    }
}

TEST_F(ContactDeskDbTest, AClosedConnectionIsToldOnceAndTheUserContextStaysAsItWas)
{
    // The three values are the agent's key, the administrator flag and the user name, read back
    // below as PKAgente, GAdmon and Usuario.
    ctrDnContacts& d = setUp(2, true, QStringLiteral("ana"));
    EXPECT_EQ(d.GetMotor(), 1) << "both engines answer SELECT NOW()";
    EXPECT_EQ(d.motor(), 1);
    ASSERT_TRUE(d.marketing());
    EXPECT_EQ(d.marketing()->Motor(), 1);

    // A second connection is opened and closed, so the one the fixture works with stays usable.
    std::unique_ptr<db::Connection> closed = database().openAnother();
    ASSERT_TRUE(closed);
    closed->Close();
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al conectar al servidor."));
    // Agent, flag and user all differ from those of the set-up, so overwriting any one of them
    // would show in the checks below.
    d.SetObjects(closed.get(), 3, false, QStringLiteral("otro"));
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen().first().icon, ui::Icon::Critical);
    EXPECT_EQ(messages.messagesSeen().first().title, QStringLiteral("Fuerza de ventas"));
    EXPECT_EQ(d.PKAgente, 2);
    EXPECT_TRUE(d.GAdmon);
    EXPECT_EQ(d.Usuario, QStringLiteral("ana"));
    // The desk does take the closed connection, although it refuses the user data that came with
    // it. The remembered engine code also stays at 1.
    EXPECT_EQ(d.adoCnn(), closed.get());
    EXPECT_EQ(d.motor(), 1);
    // Unlike motor(), which gives the remembered code, GetMotor() probes again, now on the closed
    // connection.
    EXPECT_EQ(d.GetMotor(), 0) << "a closed connection runs neither statement";
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(ContactDeskDbTest, AnAdministratorWithoutAgentSeesTheUnassignedProspectsWithTheAgentTabsHiddenOnce)
{
    ctrDnContacts& d = setUp(0, true);
    // The sample's agents by name after "< Sin asignar >".
    QStringList entries;
    // Text and key are joined so that one comparison covers both. The order is by name, so the
    // keys run 2, 1, 3 after the extra entry 0.
    for (int i = 0; i < agents()->count(); ++i)
        entries << agents()->itemText(i) + QLatin1Char('=') + agents()->itemData(i).toString();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("< Sin asignar >=0"), QString::fromUtf8("Ana López=2"),
                                    QString::fromUtf8("Juan Pérez=1"), QString::fromUtf8("Luis García=3")}));
    EXPECT_EQ(agents()->currentIndex(), 0);
    EXPECT_EQ(d.TabActivo(), ctrDnContacts::Prospectos);
    EXPECT_TRUE(list(ctrDnContacts::Prospectos)->isVisible());
    EXPECT_FALSE(list(ctrDnContacts::Hoy)->isVisible());
    EXPECT_FALSE(tab(1)->isVisible());
    EXPECT_FALSE(tab(2)->isVisible());
    EXPECT_TRUE(agents()->isEnabled());
    EXPECT_TRUE(find<QPushButton>("cmdHerramientas")->isEnabled());
    EXPECT_TRUE(find<QWidget>("picAdmin")->isVisible());
    EXPECT_TRUE(list(ctrDnContacts::Prospectos)->rows()->checkable());

    // The two labels and the strip stand where "Proyectos" and "Hoy" stood.
    const QList<int> hidden = stripPlaces();
    // Labels 3 and 4 take the exact places of the hidden labels 1 and 2.
    EXPECT_EQ(hidden[0], tab(1)->x());
    EXPECT_EQ(hidden[1], tab(2)->x());
    // Choosing the same entry again must not shift the labels by another two widths.
    d.SelAgente(0);
    EXPECT_EQ(stripPlaces(), hidden) << "chosen twice, moved once";

    // An agent puts everything back, the facade presets that executive, and
    // an unknown key keeps the choice.
    d.SelAgente(2);
    // The shift is the width of the two labels that return. The strip moves right by w and shrinks
    // by w, so its right edge stays: with w 200, a strip at 300 that is 500 wide goes to 500 and
    // is 300 wide, ending at 800 both times.
    const int w = tab(1)->width() + tab(2)->width();
    EXPECT_EQ(stripPlaces(), (QList<int>{hidden[0] + w, hidden[1] + w, hidden[2] + w, hidden[3] - w}));
    EXPECT_TRUE(tab(1)->isVisible());
    EXPECT_EQ(d.oClientdesk()->property("PK_DefaultEjecutivo").toInt(), 2);
    // No agent has the key 999, so the choice must stay on Ana López and not fall back to the
    // first entry.
    d.SelAgente(999);
    EXPECT_EQ(agents()->currentText(), QString::fromUtf8("Ana López"));

    // Keys beyond 16 bits are agents like the others.
    run("INSERT INTO Agente (Sys_PK, Sys_GUID, Codigo, Nombre) VALUES (40000, 'G40000', 'M40', 'Zoe Ruiz')");
    // Refreshing goes back to the agent in PKAgente, not to the one chosen last: Ana López gives
    // way to entry 0, and the agent tabs are hidden again.
    d.RefreshData();
    EXPECT_EQ(agents()->currentIndex(), 0) << "PKAgente is still 0";
    EXPECT_FALSE(tab(1)->isVisible());
    // Squeezed into a signed 16-bit number, 40000 would become -25536 and match no agent.
    d.SelAgente(40000);
    EXPECT_EQ(agents()->currentText(), QStringLiteral("Zoe Ruiz"));
    EXPECT_TRUE(tab(1)->isVisible());
    // After hiding and showing a second time the places are the same as after the first, so the
    // shifts do not add up.
    EXPECT_EQ(stripPlaces(), (QList<int>{hidden[0] + w, hidden[1] + w, hidden[2] + w, hidden[3] - w}));
    EXPECT_EQ(d.oClientdesk()->property("PK_DefaultEjecutivo").toInt(), 40000);
}

TEST_F(ContactDeskDbTest, ANonAdministratorWithoutAgentChoosesNothingAndCannotChoose)
{
    ctrDnContacts& d = setUp(0, false);
    // Index -1 means no entry at all, unlike the administrator's index 0, which is the entry for
    // unassigned prospects.
    EXPECT_EQ(agents()->currentIndex(), -1);
    EXPECT_FALSE(agents()->isEnabled());
    EXPECT_FALSE(find<QPushButton>("cmdHerramientas")->isEnabled());
    EXPECT_FALSE(find<QWidget>("picAdmin")->isVisible());
    EXPECT_FALSE(list(ctrDnContacts::Prospectos)->rows()->checkable());
    // An administrator gets the unassigned entry with key 0; here the same call must change
    // nothing, and the prospect list stays empty.
    d.SelAgente(0);
    EXPECT_EQ(agents()->currentIndex(), -1);
    EXPECT_EQ(list(ctrDnContacts::Prospectos)->count(), 0);
    // With no agent chosen all five labels stay.
    EXPECT_TRUE(tab(1)->isVisible());
    EXPECT_TRUE(tab(2)->isVisible());
}

TEST_F(ContactDeskDbTest, AnAgentStartsOnTheTodayListWithNoTabMarkedAndTheHostsConnectionOutlivesTheDesksRoots)
{
    ctrDnContacts& d = setUp(1, false);
    EXPECT_EQ(agents()->currentText(), QString::fromUtf8("Juan Pérez"));
    // The today list is shown although no tab counts as active, so its toolbar stays hidden until
    // the label is touched.
    EXPECT_EQ(d.TabActivo(), -1);
    EXPECT_TRUE(list(ctrDnContacts::Hoy)->isVisible());
    EXPECT_FALSE(find<QWidget>("picHoy")->isVisible());
    EXPECT_FALSE(find<QWidget>("Combo1")->isVisible());
    EXPECT_FALSE(find<QWidget>("cmdCorregir")->isVisible());
    EXPECT_EQ(d.TemplatePath, QStringLiteral("R:"));
    EXPECT_EQ(d.oClientdesk()->property("PK_DefaultEjecutivo").toInt(), 1);
    // Every agent is an executive known by a GUID of its own.
    EXPECT_EQ(count(QStringLiteral("Agente"), QStringLiteral("Sys_Info IS NULL OR Sys_Info = ''")), 0);

    // The host writes another path; a second set-up makes new objects and
    // leaves the host's connection open.
    d.TemplatePath = QStringLiteral("X:");
    const QObject* before = d.oClientdesk();
    // Setting up again replaces the client desk object and puts the template path back to "R:", so
    // a host that wants another path has to write it after this call.
    d.InitClientdesk(QStringLiteral("/forms"), nullptr);
    EXPECT_NE(d.oClientdesk(), before);
    EXPECT_EQ(d.TemplatePath, QStringLiteral("R:"));
    EXPECT_TRUE(cnn().isOpen());
    EXPECT_EQ(d.oClientdesk()->GetXMLPath().isEmpty(), false);
    // Destroying the desk leaves d dangling; from here on only the fixture's connection may be
    // used.
    desk.reset();
    EXPECT_TRUE(cnn().isOpen()) << "the desk's roots close only what they opened";
    // A query that still answers shows that the connection works and does not merely report itself
    // open.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Agente")).toInt(), 3);
}

TEST_F(ContactDeskDbTest, ATabTouchMarksItsLabelAndShowsItsToolbarAndList)
{
    ctrDnContacts& d = setUp(1, true);
    // The last column tells whether the detail area picRight shows: it does beside tabs 0, 1 and
    // 2, while the organisation and contact tabs hide it.
    const struct { int tab; const char* toolbar; bool detail; } cases[] = {
        {1, "picItem_1", true}, {0, "picItem_0", true}, {2, "picHoy", true},
        {3, "picOrganizacion", false}, {4, "picContactos", false},
    };
    for (const auto& c : cases) {
        tapTab(c.tab);
        EXPECT_EQ(d.TabActivo(), c.tab);
        EXPECT_EQ(tab(c.tab)->palette().color(QPalette::Window), ctrDnContacts::activeTabColor());
        // The other four labels are checked as well, so a label left marked from the previous
        // round would be noticed.
        for (int other = 0; other < 5; ++other) {
            if (other != c.tab) {
                EXPECT_EQ(tab(other)->palette().color(QPalette::Window), ctrDnContacts::inactiveTabColor());
            }
        }
        EXPECT_TRUE(find<QWidget>(c.toolbar)->isVisible()) << c.toolbar;
        EXPECT_TRUE(list(ctrDnContacts::Tab(c.tab))->isVisible()) << c.tab;
        EXPECT_EQ(find<QWidget>("picRight")->isVisible(), c.detail) << c.tab;
        int shown = 0;
        // Counting the visible lists proves that the previous tab's list was hidden; the check on
        // the shown list alone would not.
        for (int t = 0; t < 5; ++t)
            shown += list(ctrDnContacts::Tab(t))->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 1);
    }
    // The contacts tab lists the agent's persons (the sample's has none)
    // and counts them; with "< Sin asignar >" every person.
    EXPECT_EQ(find<QLabel>("lblInfoContacto")->text(), QStringLiteral("Contactos: 0."));
    // The choice is changed while the contacts tab is open, so the list and its count must follow
    // without another touch on the tab.
    d.SelAgente(0);
    EXPECT_EQ(list(ctrDnContacts::Contactos)->count(), 1);
    EXPECT_EQ(find<QLabel>("lblInfoContacto")->text(), QStringLiteral("Contactos: 1."));
    EXPECT_EQ(list(ctrDnContacts::Contactos)->rows()->row(0).key, QStringLiteral("PK101"));
}

TEST_F(ContactDeskDbTest, TheSearchLooksInTheShownListBeyondItsFirstColumnAndFindsTheSameRowAgain)
{
    setUp(1, true);
    tapTab(ctrDnContacts::Prospectos);
    // After the list come the row's key, the text of its first column and the remaining columns.
    // Both prospects hold the name Ruiz in different case, and only K2 has a mail address.
    addRow(ctrDnContacts::Prospectos, QStringLiteral("K1"), QStringLiteral("Descarga"),
           {QStringLiteral("Menú"), QStringLiteral("Agendar"), QStringLiteral("Luis Ruiz")});
    addRow(ctrDnContacts::Prospectos, QStringLiteral("K2"), QStringLiteral("Contacto"),
           {QStringLiteral("Cocina"), QStringLiteral("Agendar"), QStringLiteral("Eva RUIZ"), QStringLiteral("e@x.mx")});
    addRow(ctrDnContacts::Proyectos, QStringLiteral("K7"), QStringLiteral("2026-12-28"),
           {QStringLiteral("Llamada"), QStringLiteral("Revisar"), QStringLiteral("Meta"), QStringLiteral("Hotel Sol")});
    auto* box = find<QLineEdit>("txtBuscar");
    const auto searchFor = [&](const QString& text) {
        box->setText(text);
        QTest::mouseClick(find<QPushButton>("cmdOkBuscar"), Qt::LeftButton);
    };

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Escriba un texto a buscar"));
    // A text of nothing but spaces counts as empty and gives the prompt, not a failed search.
    searchFor(QStringLiteral("   "));
    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("No se encontró ninguna coincidencia"));
    // "Contacto" stands only in K2's first column, which the search skips, so it finds nothing and
    // selects no row.
    searchFor(QStringLiteral("Contacto"));
    EXPECT_EQ(list(ctrDnContacts::Prospectos)->selectedRow(), -1);

    // As typed, case ignored; the first row that holds it, again and again.
    for (int time = 0; time < 2; ++time) {
        // Both rows match "ruiz", yet K1 is selected both times: each search starts from the top
        // and does not go on to K2.
        searchFor(QStringLiteral("ruiz"));
        EXPECT_EQ(list(ctrDnContacts::Prospectos)->selectedKey(), QStringLiteral("K1"));
    }
    searchFor(QStringLiteral("e@X"));
    EXPECT_EQ(list(ctrDnContacts::Prospectos)->selectedKey(), QStringLiteral("K2"));
    // The pane shows each CR LF as a line break.
    EXPECT_TRUE(find<QPlainTextEdit>("txtInfo")->toPlainText().startsWith(
        QStringLiteral("K2 | Agendar\nContacto | Cocina\nEva RUIZ\ne@x.mx\n")));

    // On the contacts tab the project list is searched.
    tapTab(ctrDnContacts::Contactos);
    // "Hotel Sol" is only in project row K7, which was added while another tab was open.
    searchFor(QStringLiteral("hotel"));
    EXPECT_EQ(list(ctrDnContacts::Proyectos)->selectedKey(), QStringLiteral("K7"));
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(ContactDeskDbTest, AProjectsTelephonesComeFromItsOrganisationThenItsContact)
{
    ctrDnContacts& d = setUp(1, true);
    // The blanks around the first name and the missing second surname are deliberate: the expected
    // line is "Eva Sol " with the name trimmed and one blank left before the empty part.
    run("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, Apellido2, AutoID, Tel_Movil, Tel_Casa, EMail) "
        "VALUES (901, 'P901', ' Eva ', 'Sol', NULL, 'SOL EVA', '33 1111 2222', '33 0000', 'eva@sol.mx')");
    // This contact has neither a name nor a telephone, which is what project 903 needs below.
    run("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, AutoID) VALUES (902, 'P902', '', '', 'X')");
    run("INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre, Tel1, Fax, EMail) "
        "VALUES (901, 'O901', 'Hotel Sol', NULL, '33 9999', 'hotel@sol.mx')");
    run("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IOrganizacion, IContacto, IEjecutivo) "
        "VALUES (901, 'Y901', 'Hotel', 901, 901, 1)");
    // This project has a contact with telephones but no organisation.
    run("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IContacto, IEjecutivo) VALUES (902, 'Y902', 'Sin org', 901, 1)");
    run("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IOrganizacion, IContacto, IEjecutivo) "
        "VALUES (903, 'Y903', 'Sin nombre', 901, 902, 1)");

    // The organisation's lines come first and its empty Tel1 gets none. The contact follows with
    // name, mail, mobile and home telephone, separated by CR LF with none at the end.
    EXPECT_EQ(d.InfoTelefonos(901),
              QStringLiteral("Fax: 33 9999\r\nEMail: hotel@sol.mx\r\nEva Sol \r\nEMail: eva@sol.mx\r\nTel_Movil: 33 1111 "
                             "2222\r\nTel_Casa: 33 0000"));
    // The number kept for calling is the contact's mobile, not the organisation's fax or the home
    // telephone.
    EXPECT_EQ(d.Call_Tel, QStringLiteral("33 1111 2222"));
    // A marker value, to see whether the next call touches Call_Tel.
    d.Call_Tel = QStringLiteral("33 5555");
    // Without an organisation the result is empty even though the contact has numbers, and the
    // marker stays.
    EXPECT_EQ(d.InfoTelefonos(902), QString());
    EXPECT_EQ(d.Call_Tel, QStringLiteral("33 5555"));
    // A contact with no name parts still gets the name's line.
    EXPECT_EQ(d.InfoTelefonos(903), QStringLiteral("Fax: 33 9999\r\nEMail: hotel@sol.mx\r\n"));
    // The contact was reached but has no telephone, so Call_Tel gets this fixed text and loses the
    // marker.
    EXPECT_EQ(d.Call_Tel, QStringLiteral("Tel. Proyecto"));

    // A touch on the project's row shows it all in the detail pane.
    tapTab(ctrDnContacts::Proyectos);
    addRow(ctrDnContacts::Proyectos, QStringLiteral("K901"), QStringLiteral("28/12/2026"),
           {QStringLiteral("Llamada"), QStringLiteral("Revisar"), QStringLiteral("Cerrar"), QStringLiteral("Hotel Sol"),
            QStringLiteral("Hotel")});
    contactdeck::DeskList* projects = list(ctrDnContacts::Proyectos);
    QTest::mouseClick(projects->viewport(), Qt::LeftButton, {}, projects->visualRect(projects->rows()->index(0, 1)).center());
    // The pane holds the row's six columns, one per line, and then the telephones. The text is
    // built with CR LF and converted, because the edit gives its line breaks back as plain line
    // feeds.
    EXPECT_EQ(find<QPlainTextEdit>("txtInfo")->toPlainText(),
              QString(QStringLiteral("28/12/2026\r\nLlamada\r\nRevisar\r\nCerrar\r\nHotel Sol\r\nHotel\r\n")
                      + d.InfoTelefonos(901) + QStringLiteral("\r\n"))
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(find<QWidget>("txtText")->isEnabled());
}

TEST_F(ContactDeskDbTest, TheCountersCountTheTodayProjectAndProspectRows)
{
    ctrDnContacts& d = setUp(1, true);
    addRow(ctrDnContacts::Proyectos, QStringLiteral("K1"), QStringLiteral("a"), {});
    addRow(ctrDnContacts::Proyectos, QStringLiteral("K2"), QStringLiteral("b"), {});
    // Two of these keys also occur among the projects; the counters go by list, so the result is 2
    // projects and 3 prospects, not 3 distinct keys.
    for (const char* key : {"K1", "K2", "K3"})
        addRow(ctrDnContacts::Prospectos, QLatin1String(key), QStringLiteral("c"), {});
    d.RefreshCuentas();
    for (const char* counter : {"lblCuenta", "lblcuenta2"})
        EXPECT_EQ(find<QLabel>(counter)->text(), QStringLiteral("Hoy: 0 actividades | Proyectos: 2 Contactos: 3"));
    EXPECT_EQ(find<QLabel>("lblinfoOrganizacion")->text(), QStringLiteral("Organizaciones: 0."));
}

TEST_F(ContactDeskDbTest, TheTodayListShowsTheAgentsDueProspectsAndCallsOnceAndLeadsToTheirRows)
{
    // The times are built from the start of the current day, so the test does not depend on the
    // date or hour at which it runs.
    const QDateTime today = QDate::currentDate().startOfDay();
    run("INSERT INTO ut_icontact (Sys_PK, Sys_GUID, uf_Nombre, uf_IEjecutivo) VALUES (5, 'C5', 'Eva', 1)");
    // One prospect is due today at 10:00 and the other was due yesterday at 9:00; Eva, inserted
    // before them, has no date at all.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO ut_icontact (Sys_PK, Sys_GUID, uf_Nombre, uf_IEjecutivo, "
                                             "uf_proxcontac) VALUES (6, 'C6', 'Luis', 1, ?), (7, 'C7', 'Ana', 1, ?)"),
                              {today.addSecs(10 * 3600), today.addDays(-1).addSecs(9 * 3600)}));
    // This prospect belongs to agent 2 and must not appear in agent 1's list.
    run("INSERT INTO ut_icontact (Sys_PK, Sys_GUID, uf_Nombre, uf_IEjecutivo) VALUES (8, 'C8', 'Otra', 2)");
    // The desk is set up only after the rows are stored, as the list is checked without any
    // refresh in between.
    ctrDnContacts& d = setUp(1, true);
    contactdeck::DeskList* todays = list(ctrDnContacts::Hoy);
    QStringList rows;
    for (int i = 0; i < todays->count(); ++i)
        rows << todays->rows()->row(i).key + QLatin1Char('|') + todays->rows()->row(i).column(2);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("K5|Eva"), QStringLiteral("K6|Luis"), QStringLiteral("K7|Ana")}));
    // The second column depends on the date: none gives "URGENTE", a time today gives the time
    // alone, and an earlier day gives date and time.
    EXPECT_EQ(todays->rows()->row(0).column(1), QStringLiteral("URGENTE"));
    EXPECT_EQ(todays->rows()->row(1).column(1), QLocale().toString(QTime(10, 0), QLocale::ShortFormat));
    EXPECT_EQ(todays->rows()->row(2).column(1),
              QLocale().toString(today.addDays(-1).addSecs(9 * 3600), QLocale::ShortFormat));
    EXPECT_EQ(find<QLabel>("lblCuenta")->text(), QStringLiteral("Hoy: 3 actividades | Proyectos: 0 Contactos: 0"));

    // A today row whose prospect is not in the prospect list leaves that
    // list with nothing selected and the detail locked.
    tapTab(ctrDnContacts::Hoy);
    EXPECT_TRUE(find<QPushButton>("cmdEditarHoy")->isEnabled());
    addRow(ctrDnContacts::Prospectos, QStringLiteral("K6"), QStringLiteral("Contacto"), {QStringLiteral("Menú")});
    // A row is selected beforehand, so the -1 below shows that the touch cleared the selection.
    list(ctrDnContacts::Prospectos)->selectRow(0);
    // Row 0 is K5, which the prospect list lacks: only K6 was added to it.
    QTest::mouseClick(todays->viewport(), Qt::LeftButton, {}, todays->visualRect(todays->rows()->index(0, 1)).center());
    EXPECT_EQ(list(ctrDnContacts::Prospectos)->selectedRow(), -1);
    EXPECT_FALSE(find<QWidget>("txtText")->isEnabled());
    // Row 1 is K6, present in both lists, so the touch selects the prospect row with the same key.
    QTest::mouseClick(todays->viewport(), Qt::LeftButton, {}, todays->visualRect(todays->rows()->index(1, 1)).center());
    EXPECT_EQ(list(ctrDnContacts::Prospectos)->selectedKey(), QStringLiteral("K6"));
    // Rebuilt, the list keeps the row chosen.
    d.RefreshRobot();
    EXPECT_EQ(todays->selectedKey(), QStringLiteral("K6"));
}

TEST_F(ContactDeskDbTest, TheProspectListSortsByAHeaderAndAnUncheckedRowClearsSelectAllOnly)
{
    setUp(1, true);
    tapTab(ctrDnContacts::Prospectos);
    contactdeck::DeskList* prospects = list(ctrDnContacts::Prospectos);
    // The names are added out of order, so the first touch on the header has to move rows for the
    // check to pass.
    for (const char* name : {"beto", "Ana", "carla"})
        addRow(ctrDnContacts::Prospectos, QStringLiteral("K") + QLatin1String(name), QStringLiteral("c"),
               {QString(), QString(), QLatin1String(name)});
    const auto names = [&] {
        QStringList out;
        for (int i = 0; i < prospects->count(); ++i)
            out << prospects->rows()->row(i).column(3);
        return out;
    };
    // The header is asked which column stands at the fourth place, and that section is then found
    // by its position in the viewport.
    const int column = prospects->header()->logicalIndex(3);
    QTest::mouseClick(prospects->header()->viewport(), Qt::LeftButton, {},
                      QPoint(prospects->header()->sectionViewportPosition(column) + 5, 5));
    EXPECT_EQ(names(), (QStringList{"Ana", "beto", "carla"}));
    QTest::mouseClick(prospects->header()->viewport(), Qt::LeftButton, {},
                      QPoint(prospects->header()->sectionViewportPosition(column) + 5, 5));
    EXPECT_EQ(names(), (QStringList{"carla", "beto", "Ana"}));

    auto* all = find<QCheckBox>("Check1");
    all->setChecked(true);
    // Each row is checked explicitly, so the starting point does not depend on what the "select
    // all" box does to the rows.
    for (int i = 0; i < prospects->count(); ++i)
        prospects->rows()->setChecked(i, true);
    // The middle row is unchecked through the model's check-state role, the way a view does it
    // when the box is touched.
    ASSERT_TRUE(prospects->rows()->setData(prospects->rows()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(all->isChecked());
    // Clearing "select all" must not run back into the list and uncheck the remaining rows.
    EXPECT_TRUE(prospects->rows()->row(0).checked);
    EXPECT_FALSE(prospects->rows()->row(1).checked);
    EXPECT_TRUE(prospects->rows()->row(2).checked);
}

TEST_F(ContactDeskDbTest, TheCallPanelsBarRunsOnlyWhileItShowsAndTurnsOverAfterAHundred)
{
    setUp(1, true);
    auto* panel = find<QWidget>("picLlamada");
    auto* timer = find<QTimer>("Timer1");
    auto* bar = find<QProgressBar>("PG");
    EXPECT_FALSE(timer->isActive());
    // Showing the panel is enough to start the timer, and hiding it below stops it; the test does
    // not call start or stop itself.
    panel->show();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 25);
    for (int n = 0; n < 100; ++n)
        tick(timer);
    EXPECT_EQ(bar->value(), 100);
    // The bar passes through 101 values, 0 to 100, so tick 101 brings it back to 0 and tick 102 to
    // 1. At 25 ms a tick, one round takes 2525 ms.
    tick(timer);
    EXPECT_EQ(bar->value(), 0);
    tick(timer);
    EXPECT_EQ(bar->value(), 1);
    panel->hide();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(ContactDeskDbTest, TheListsFollowTheControlsSizeButKeepTheirWidthWhenNarrowerThanTheDetailArea)
{
    ctrDnContacts& d = setUp(1, true);
    tapTab(ctrDnContacts::Prospectos);
    d.resize(1000, 700);
    contactdeck::DeskList* prospects = list(ctrDnContacts::Prospectos);
    QWidget* right = find<QWidget>("picRight");
    const int width = prospects->width();
    // The prospect list gets what the detail area leaves free, and together they fill the 1000
    // pixels exactly.
    EXPECT_EQ(width + right->width(), 1000);
    // The contacts list takes the full width, as its tab shows no detail area beside it.
    EXPECT_EQ(list(ctrDnContacts::Contactos)->width(), 1000);
    EXPECT_EQ(find<QWidget>("picTop")->width(), 1000);
    EXPECT_EQ(prospects->y(), find<QWidget>("picTop")->height());
    // The control is now 20 pixels narrower than the detail area, which would leave the list a
    // width of -20; it keeps its earlier width instead.
    d.resize(right->width() - 20, 700);
    EXPECT_EQ(prospects->width(), width);
}

} // namespace

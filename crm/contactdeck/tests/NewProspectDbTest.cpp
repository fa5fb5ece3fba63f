// The new prospect through its dialog, offscreen on both engines: the
// lists it offers, its checks in their order, the row it writes and the
// look-up lists it feeds.
#include "crm/contactdeck/NewProspect.h"
#include "crm/contactdeck/dlgNuevoPros.h"
#include "crm/contactdeck/tests/DeskFixture.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using contactdeck::dlgNuevoPros;

// Drives the dialog by itself. No test here calls setUp, so `desk` stays null and the DeskFixture
// helpers that go through it, such as find and list, cannot be used; widgets are looked up in the
// dialog instead. What is taken from the base is the connection, the scripted messages and run().
class NewProspectDbTest : public DeskFixture
{
protected:
    // The entries of the issue's example, as a person types them.
    struct Entries
    {
        // The defaults together pass every check, so a test changes just the field it is about.
        QString nombre = QStringLiteral("Ana Ruiz");
        QString telefono = QStringLiteral("9611234567");
        QString correo = QStringLiteral("ana@x.mx");
        // Not the home country, so the empty `estado` below is accepted.
        QString pais = QString::fromUtf8("España");
        // Needed because México is listed twice, at 0 and at 18, and findText stops at the first;
        // the second can be reached by position alone.
        int paisAt = -1;  // a position in place of the text
        QString estado;   // "" keeps the list's own choice
        QString ciudad = QStringLiteral("Madrid");
        QString interes = QStringLiteral("Demo");
        QString obtencion = QString::fromUtf8("Teléfono");
        QString referencia = QStringLiteral("Radio");
        QString notas = QStringLiteral("uno");
    };

    // Puts the entries into the widgets by object name. The country has to be set before the
    // state, because changing it refills the state list and would drop a state chosen earlier.
    static void fill(dlgNuevoPros& d, const Entries& e)
    {
        const auto text = [&d](const char* name, const QString& value) {
            auto* box = d.findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_TRUE(box) << name;
            box->clear();
            // insert() validates its result as typing does, which setText() does not.
            box->insert(value);
        };
        text("txtNombre", e.nombre);
        text("txtTelefono", e.telefono);
        text("txtCorreo", e.correo);
        text("cCiudad", e.ciudad);
        auto* country = d.findChild<QComboBox*>(QStringLiteral("cPais"));
        // With `paisAt` at -1 the text decides; a text that is not listed gives -1 and leaves the
        // box without a choice.
        country->setCurrentIndex(e.paisAt >= 0 ? e.paisAt : country->findText(e.pais));
        // Skipped when empty, which leaves "<No aplica>" for a foreign country and no choice at
        // all for México.
        if (!e.estado.isEmpty()) {
            auto* state = d.findChild<QComboBox*>(QStringLiteral("cEdo"));
            state->setCurrentIndex(state->findText(e.estado));
        }
        // These three boxes take free text, so an entry need not be in the list yet.
        d.findChild<QComboBox*>(QStringLiteral("cInteres"))->setEditText(e.interes);
        d.findChild<QComboBox*>(QStringLiteral("cObtencion"))->setEditText(e.obtencion);
        d.findChild<QComboBox*>(QStringLiteral("cReferencia"))->setEditText(e.referencia);
        d.findChild<QPlainTextEdit*>(QStringLiteral("cNotas"))->setPlainText(e.notas);
    }
    // The dialog as the desk's "Nuevo" opens it.
    void open(dlgNuevoPros& d, qint32 agent)
    {
        // The members are set before show(), because the look-up lists come from the database and
        // are expected to be filled once this returns. An agent of 0 means none and is stored as
        // NULL.
        d.Motor = 1;
        d.PK_Ejecutivo = agent;
        d.AdoCnn = &cnn();
        d.show();
    }
    // The dialog is shown, not executed, so the click returns here and the test can look at
    // OkButton and the visibility afterwards.
    static void accept(dlgNuevoPros& d) { QTest::mouseClick(d.findChild<QPushButton*>("cmdOk"), Qt::LeftButton); }
    // The newest row, taken as the one with the highest Sys_PK, with its columns joined by "|". An
    // empty table gives an empty string.
    QString lastProspect(const char* columns)
    {
        return testing_support::queryRows(cnn(), QStringLiteral("SELECT %1 FROM ut_icontact ORDER BY Sys_PK DESC")
                                                     .arg(QLatin1String(columns)))
            .value(0);
    }
    QStringList listed(const char* sql) { return testing_support::queryRows(cnn(), QLatin1String(sql)); }
};

TEST_F(NewProspectDbTest, TheCountriesAndStatesAreTheListedOnesAndOnlyTheHomeCountryAsksForAState)
{
    EXPECT_EQ(contactdeck::prospectCountries().size(), 27);
    EXPECT_EQ(contactdeck::prospectCountries().first(), QString::fromUtf8("México"));
    // The same name as the first entry, so code that looks for the home country has to accept both
    // positions.
    EXPECT_EQ(contactdeck::prospectCountries().at(18), QString::fromUtf8("México"));
    EXPECT_EQ(contactdeck::prospectCountries().last(), QStringLiteral("- Otros paises -"));
    EXPECT_EQ(contactdeck::homeStates().size(), 32);
    EXPECT_EQ(contactdeck::homeStates().first(), QStringLiteral("Distrito federal"));
    EXPECT_EQ(contactdeck::homeStates().last(), QStringLiteral("Zacatecas"));

    dlgNuevoPros d;
    open(d, 0);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nuevo prospecto"));
    auto* country = d.findChild<QComboBox*>(QStringLiteral("cPais"));
    auto* state = d.findChild<QComboBox*>(QStringLiteral("cEdo"));
    EXPECT_EQ(country->count(), 27);
    EXPECT_EQ(country->currentIndex(), 0);
    EXPECT_FALSE(country->isEditable());
    EXPECT_EQ(state->count(), 32);
    EXPECT_EQ(state->currentIndex(), -1) << "the home country's states wait for a choice";
    // Any other country swaps the 32 states for one entry that is already chosen, so the state
    // check has nothing to refuse.
    country->setCurrentIndex(1);
    EXPECT_EQ(state->count(), 1);
    EXPECT_EQ(state->currentText(), QStringLiteral("<No aplica>"));
    // The second México brings the states back, again without a choice: the name decides, not
    // position 0.
    country->setCurrentIndex(18);
    EXPECT_EQ(state->count(), 32);
    EXPECT_EQ(state->currentIndex(), -1);
}

// Each case spoils a valid set of entries, then expects one message, the focus on the box at fault
// and a dialog that stays open. Rows are counted at the end, over all cases.
TEST_F(NewProspectDbTest, EachCheckRefusesInTheDialogsOrderAndWritesNothing)
{
    // The lengths are chosen around trimming: "  Ana  " has seven characters but three letters.
    // "a@b" has an "@" but is too short, while "ana.ruiz.x.mx" is long enough and has none.
    const struct
    {
        const char* what;
        std::function<void(Entries&)> change;
        const char* message;
        // Object name of the widget that must hold the focus after the refusal.
        const char* focus;
    } cases[] = {
        {"three letters padded to seven", [](Entries& e) { e.nombre = QStringLiteral("  Ana  "); },
         "Indique el nombre completo", "txtNombre"},
        {"nine digits", [](Entries& e) { e.telefono = QStringLiteral("961123456"); },
         "Indique el teléfono con clave LADA", "txtTelefono"},
        {"a@b", [](Entries& e) { e.correo = QStringLiteral("a@b"); }, "Indique una dirección de correo electrónico",
         "txtCorreo"},
        {"no @", [](Entries& e) { e.correo = QStringLiteral("ana.ruiz.x.mx"); },
         "Indique una dirección de correo electrónico", "txtCorreo"},
        {"the home country without a state", [](Entries& e) { e.pais = QString::fromUtf8("México"); },
         "Indique el estado o provincia", "cEdo"},
        {"a blank city", [](Entries& e) { e.ciudad = QStringLiteral("   "); }, "Indique la ciudad", "cCiudad"},
        {"a blank interest", [](Entries& e) { e.interes = QStringLiteral(" "); }, "Indique el interés del prospecto",
         "cInteres"},
        {"no way of obtaining", [](Entries& e) { e.obtencion.clear(); },
         "Indique la manera como obtuvo los datos del prospecto", "cObtencion"},
        {"no referral", [](Entries& e) { e.referencia.clear(); },
         "Indique el medio por el que el prospecto se enteró de nosotros", "cReferencia"},
        {"two faults: the first one is told",
         [](Entries& e) {
             // The telephone is checked before the city, so its message is the only one scripted;
             // both faults are there at once.
             e.telefono.clear();
             e.ciudad.clear();
         },
         "Indique el teléfono con clave LADA", "txtTelefono"},
    };
    // Counted first, so the test does not depend on how many prospects the sample data holds.
    const qint64 before = scalar("SELECT COUNT(*) FROM ut_icontact").toLongLong();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so no text or focus is left over from the one before.
        dlgNuevoPros d;
        open(d, 0);
        Entries e;
        c.change(e);
        fill(d, e);
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        accept(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.OkButton);
        // The dialog's own focusWidget() is asked, not the application's, so the check does not
        // need the window to be active.
        ASSERT_TRUE(d.focusWidget());
        EXPECT_EQ(d.focusWidget()->objectName(), QLatin1String(c.focus));
    }
    // The shortest that pass: five letters, ten digits, five with "@".
    dlgNuevoPros d;
    open(d, 0);
    Entries e;
    // Five letters once the blanks are trimmed, two more than the refused "Ana".
    e.nombre = QStringLiteral(" Luisa ");
    e.telefono = QStringLiteral("9611234567");
    e.correo = QStringLiteral("a@b.c");
    fill(d, e);
    accept(d);
    EXPECT_TRUE(d.OkButton);
    // One more row than before the loop: the ten refused cases added nothing and this one was
    // stored.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ut_icontact").toLongLong(), before + 1);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(NewProspectDbTest, AnAcceptedProspectIsAReceivedContactEnteredByHandAndItsTextsAreListedOnce)
{
    // One known entry, to see that the dialog loads the list from this table and later adds to it.
    run("INSERT INTO ut_InteresContacto (uf_Interes) VALUES ('Curso')");
    {
        dlgNuevoPros d;
        open(d, 12);
        auto* interest = d.findChild<QComboBox*>(QStringLiteral("cInteres"));
        EXPECT_EQ(interest->count(), 1);
        EXPECT_EQ(interest->itemText(0), QStringLiteral("Curso"));
        EXPECT_EQ(interest->currentText(), QString()) << "nothing is chosen for the person";
        // The untouched defaults, with "Demo" as an interest the table does not have yet.
        fill(d, Entries{});
        accept(d);
        EXPECT_TRUE(d.OkButton);
        EXPECT_FALSE(d.isVisible());
    }
    // The typed texts come first, with "<No aplica>" stored as the state. The 12 is the agent
    // given to open(); the rest are values the dialog sets itself.
    EXPECT_EQ(lastProspect("uf_Nombre, uf_Telefono, uf_EMail, uf_Pais, uf_Estado, uf_Ciudad, uf_Interes, uf_tipo, "
                           "uf_status, uf_color, uf_redirect, uf_iejecutivo, Sys_User, Sys_LastUser, Sys_Info, "
                           "Sys_Exported"),
              QString::fromUtf8("Ana Ruiz|9611234567|ana@x.mx|España|<No aplica>|Madrid|Demo|1|0|0|URL_Directo|12|@|@|@|false"));
    // The way of obtaining, the referral and the notes share one column, parted by CR LF and ended
    // by a blank. scalar() reads the first row, which is the newest.
    EXPECT_EQ(scalar("SELECT uf_Comentarios FROM ut_icontact ORDER BY Sys_PK DESC").toString(),
              QString::fromUtf8("Obtenido: Teléfono\r\nReferencia: Radio\r\nuno "));
    // The comparisons come back as 1 when true: a GUID of 32 characters, today's date and a
    // creation time.
    EXPECT_EQ(lastProspect("LENGTH(Sys_GUID), uf_fecha = CURDATE(), Sys_DTCreated IS NOT NULL"), "32|1|1");

    // Again with the same texts, the home country at its second place, no
    // agent, apostrophes and a note of two lines.
    {
        dlgNuevoPros d;
        open(d, 0);
        Entries e;
        // The apostrophe is dropped on the way in: the row below reads "Ana ONeil".
        e.nombre = QStringLiteral("Ana O'Neil");
        e.paisAt = 18;
        // Has to be given here, since México does not pass without a state.
        e.estado = QStringLiteral("Chiapas");
        e.interes = QStringLiteral("demo");
        // The single line feed must come out as CR LF, like the other breaks in the comments
        // column.
        e.notas = QStringLiteral("llamar\nel lunes");
        fill(d, e);
        accept(d);
        EXPECT_TRUE(d.OkButton);
    }
    // México is stored as "MX", whereas España went in by its name. Agent 0 leaves uf_iejecutivo
    // NULL.
    EXPECT_EQ(lastProspect("uf_Nombre, uf_Pais, uf_Estado, uf_iejecutivo IS NULL"), "Ana ONeil|MX|Chiapas|1");
    EXPECT_EQ(scalar("SELECT uf_Comentarios FROM ut_icontact ORDER BY Sys_PK DESC").toString(),
              QString::fromUtf8("Obtenido: Teléfono\r\nReferencia: Radio\r\nllamar\r\nel lunes "));
    EXPECT_EQ(listed("SELECT uf_Interes FROM ut_InteresContacto ORDER BY Sys_PK"),
              (QStringList{QStringLiteral("Curso"), QStringLiteral("Demo")}))
        << "\"demo\" reads as \"Demo\"";
    // Two prospects were saved with this same text, yet it is listed once; the same holds for the
    // referral below.
    EXPECT_EQ(listed("SELECT uf_Origen FROM ut_OrigenContacto"), QStringList{QString::fromUtf8("Teléfono")});
    EXPECT_EQ(listed("SELECT uf_Referencia FROM ut_ReferenciaContacto"), QStringList{QStringLiteral("Radio")});

    // The next opening lists what was learnt; the first México is chosen.
    dlgNuevoPros d;
    open(d, 0);
    EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("cObtencion"))->itemText(0), QString::fromUtf8("Teléfono"));
    Entries e;
    e.estado = QStringLiteral("Chiapas");
    // findText finds position 0 this time; "MX" below shows that both places store the same code.
    e.pais = QString::fromUtf8("México");
    fill(d, e);
    accept(d);
    EXPECT_EQ(lastProspect("uf_Pais"), "MX");
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// Two failures with different ends. When the prospect's own row is refused nothing is kept and the
// person can try again; when a look-up list refuses its text the prospect is already stored, so
// the dialog tells the error and closes as accepted.
TEST_F(NewProspectDbTest, ARefusedRowKeepsTheDialogOpenAndARefusedListStillCloses)
{
    // The engine refuses names of a certain kind, then a look-up text.
    const bool sqlite = engine() == db::Engine::SQLite;
    // Stands in for DeskFixture::refuse inside this test, with trigger names of its own. SQLite
    // and the other engine need different bodies: RAISE(ABORT) under a WHEN clause, or SIGNAL
    // inside an IF.
    const auto refuse = [&](const char* name, const char* table, const char* when) {
        run(QString(sqlite ? "CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW WHEN %3 BEGIN SELECT RAISE(ABORT, "
                             "'rechazado'); END"
                           : "CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW BEGIN IF %3 THEN SIGNAL SQLSTATE "
                             "'45000' SET MESSAGE_TEXT = 'rechazado'; END IF; END")
                .arg(QLatin1String(name), QLatin1String(table), QLatin1String(when))
                .toUtf8()
                .constData());
    };
    // Matches this exact name, so "Rosa Gil Paz" gets through later while the trigger is still in
    // place.
    refuse("no_rosa", "ut_icontact", "NEW.uf_Nombre = 'Rosa Gil'");
    refuse("no_radio", "ut_ReferenciaContacto", "NEW.uf_Referencia = 'Radio'");
    const qint64 before = scalar("SELECT COUNT(*) FROM ut_icontact").toLongLong();
    dlgNuevoPros d;
    open(d, 0);
    Entries e;
    e.nombre = QStringLiteral("Rosa Gil");
    fill(d, e);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("rechazado"));
    accept(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.OkButton);
    // Shows the order of the writes: the look-up lists are fed after the prospect's row has gone
    // in.
    EXPECT_EQ(listed("SELECT uf_Origen FROM ut_OrigenContacto"), QStringList{}) << "no list learns a refused prospect";

    // The same dialog goes on with its other entries untouched; the name is all that changes
    // before the second try.
    d.findChild<QLineEdit*>(QStringLiteral("txtNombre"))->setText(QStringLiteral("Rosa Gil Paz"));
    // This time "Radio" is refused by ut_ReferenciaContacto, after the prospect's row was written.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error: "));
    accept(d);
    EXPECT_TRUE(d.OkButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ut_icontact").toLongLong(), before + 1);
    // The refused referral does not keep the other two lists from learning their texts.
    EXPECT_EQ(listed("SELECT uf_Origen FROM ut_OrigenContacto"), QStringList{QString::fromUtf8("Teléfono")});
    EXPECT_EQ(listed("SELECT uf_Interes FROM ut_InteresContacto"), QStringList{QStringLiteral("Demo")});
    // Dropped by hand, because these names were not added to m_triggers, the list TearDown works
    // through.
    for (const char* trigger : {"no_rosa", "no_radio"})
        run(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(trigger)).toUtf8().constData());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(NewProspectDbTest, CancellingStoresNothing)
{
    const qint64 before = scalar("SELECT COUNT(*) FROM ut_icontact").toLongLong();
    dlgNuevoPros d;
    open(d, 0);
    // Entries that would pass every check, so the missing row can be put down to cmdCancel alone.
    fill(d, Entries{});
    QTest::mouseClick(d.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(d.OkButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ut_icontact").toLongLong(), before);
}

} // namespace

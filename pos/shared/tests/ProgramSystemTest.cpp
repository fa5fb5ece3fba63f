#include "pos/shared/tests/ProgramSystemTest.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/printing/qt/QtPrinterSurface.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/tests/InstalledScript.h"
#include "pos/shared/tests/RecordingPoleDevice.h"
#include "pos/shared/tests/RecordingPrinter.h"

#include "setup/shared/SampleDatabase.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/ScreenCheck.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/TouchStyle.h"
#include "framework/vqruntime/Folders.h"

#include <QAbstractButton>
#include <QTableView>
#include <QComboBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QUuid>
#include <QWidget>
#include <QWindow>

#include <algorithm>


namespace system_tests {

namespace {

// The caption a person reads on a button: no "&", no spaces around, one
// space between words.
QString readable(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// Windows newest first, so a dialog over a screen is searched before it.
QList<QWidget*> shownWindows()
{
    QList<QWidget*> windows;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->isVisible())
            windows << *it;
    // The active modal window or popup comes first of all.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        windows.removeAll(modal);
        windows.prepend(modal);
    }
    return windows;
}

} // namespace

ProgramSystemTest::ProgramSystemTest() = default;
ProgramSystemTest::~ProgramSystemTest() = default;

void ProgramSystemTest::SetUp()
{
    // A workstation of its own: settings, data, documents.
    ASSERT_TRUE(m_home.isValid());
    const QByteArray base = m_home.path().toUtf8();
    qputenv("HOME", base);
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    prepareProgram();

    const QString dataFolder = vqruntime::Folders::path(vqruntime::Folder::Data);
    db::ConnectionInfo installed;
    if (testing_support::TestDatabase::useMariaDb()) {
        // The server's sample.
        db::ConnectionInfo server = testing_support::mariaDbServerInfo();
        db::Connection admin;
        ASSERT_TRUE(admin.Open(server)) << admin.lastErrorText().toStdString();
        m_serverDatabase = QStringLiteral("sistema_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        ASSERT_TRUE(admin.Execute(QStringLiteral("CREATE DATABASE ") + m_serverDatabase
                                  + QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")))
            << admin.lastErrorText().toStdString();
        QString notThere;
        ASSERT_TRUE(testing_support::awaitClusterNodes(&notThere)) << notThere.toStdString();
        // On the test cluster the program reaches it through the proxy, as
        // a till does, and the test reads it on another node.
        m_info = testing_support::mariaDbNodeInfo(1);
        m_info.database = m_serverDatabase;
        installed = testing_support::mariaDbTillInfo();
        installed.database = m_serverDatabase;
    } else {
        m_info.engine = db::Engine::SQLite;
        m_info.file = setup::SampleDatabase::databaseFile(dataFolder);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(m_info.file).absolutePath()));
        installed = m_info;
    }
    if (firstRelease)
        makeFirstRelease();
    if (HasFatalFailure())
        return;
    // What the set-up program does on this workstation before the program
    // is ever started.
    settings::NodeVars settings;
    QString error;
    ASSERT_TRUE(setup::SampleDatabase::install(installed, !firstRelease, connreg::connectionFilePath(dataFolder),
                                               dataFolder, settings, &error))
        << error.toStdString();
    // And the default script, from the repository it trusts.
    db::Connection cnn;
    ASSERT_TRUE(cnn.Open(installed)) << cnn.lastErrorText().toStdString();
    pos_test::installRepositoryScript(cnn);
}

void ProgramSystemTest::makeFirstRelease()
{
    db::Connection cnn;
    ASSERT_TRUE(cnn.Open(m_info)) << cnn.lastErrorText().toStdString();
    QString why;
    ASSERT_TRUE(testing_support::createVersionOne(cnn, true, &why)) << why.toStdString();
}

void ProgramSystemTest::TearDown()
{
    killProgram();
    m_db.reset();
    if (!m_serverDatabase.isEmpty()) {
        db::Connection admin;
        if (admin.Open(testing_support::mariaDbServerInfo()))
            admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_serverDatabase);
    }
    EXPECT_TRUE(messages.allConsumed()) << "a message the test expected was never shown";
    EXPECT_TRUE(dialogs.allConsumed()) << "a dialog the test expected was never opened";
}

void ProgramSystemTest::startProgram(const QString& commandLine)
{
    m_app = std::make_unique<pos::PosApplication>();
    // The world outside: the printer, the drawer, the pole display, the end.
    if (printers)
        m_app->printSystem = [this] { return std::make_unique<pos_test::RecordingPrintSystem>(*printers, &printJobs); };
    else if (!printServer)
        m_app->printerSurfaces = [this] { return std::make_unique<pos_test::RecordingPrinter>(&m_printerLog); };
    m_app->drawerLauncher = [this](const QString& program, const QStringList& arguments) {
        drawerOpened << (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).trimmed();
        return true;
    };
    m_app->poleDevices = [this] { return std::make_unique<pos_test::RecordingPoleDevice>(&poleSent, nullptr); };
    m_app->quit = [this] { ++quits; };
    QString output;
    QTextStream out(&output);
    runProgram(*m_app, commandLine, out);
    out.flush();
    startOutput += output;
    settle();
}

void ProgramSystemTest::killProgram()
{
    if (!m_app)
        return;
    // Windows go with their program; nothing the program would do at its
    // end runs first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    m_app.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && windows.contains(w))
            w->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* ProgramSystemTest::findWidget(const QMetaObject& type, const char* name, QWidget* in, bool required)
{
    const QString wanted = QString::fromUtf8(name);
    const QList<QWidget*> roots = in ? QList<QWidget*>{in} : shownWindows();
    for (QWidget* root : roots) {
        if (root->objectName() == wanted && root->isVisible() && type.cast(root))
            return root;
        for (QWidget* w : root->findChildren<QWidget*>(wanted))
            if (w->isVisible() && type.cast(w))
                return w;
    }
    if (required)
        ADD_FAILURE() << "no " << type.className() << " \"" << name << "\" is shown";
    return nullptr;
}

QAbstractButton* ProgramSystemTest::button(const QString& caption, QWidget* in)
{
    const QString wanted = readable(caption);
    const QList<QWidget*> roots = in ? QList<QWidget*>{in} : shownWindows();
    for (QWidget* root : roots)
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && readable(b->text()).contains(wanted, Qt::CaseInsensitive))
                return b;
    return nullptr;
}

void ProgramSystemTest::tapCaption(const QString& caption, QWidget* in)
{
    QAbstractButton* b = button(caption, in);
    if (!b) {
        ADD_FAILURE() << "no button \"" << caption.toStdString() << "\" is shown";
        return;
    }
    tap(b);
}

void ProgramSystemTest::tap(QWidget* widget)
{
    if (!widget)
        return;
    // A check box or option is touched on its box and caption, as a person
    // does, not in the empty rest of a wide row.
    QRect part;
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        part = check->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, check);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        part = radio->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, radio);
    }
    if (!reachable(widget, part))
        return;
    const QRect spot = part.isEmpty() ? widget->rect() : part;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, spot.center());
    settle();
    expectOneWindowModel();
}

namespace {

// Lists that cannot show four rows a finger high yet, at a size or at every
// size (""), with why: the room the screen leaves them. A list that is not
// here and shows fewer is a fault of its screen.
struct ShortList
{
    const char* list;  // as the fault names it: "window/…/name"
    const char* size;
    const char* why;
};
const ShortList kShortLists[] = {
    {"frmHomeDelivery/Grid", "1024x768", "the top bar, the search row and the foot bar leave the list three rows"},
    {"frmHomeDelivery/Grid", "1280x800", "the top bar, the search row and the foot bar leave the list three rows"},
    {"dlgJoin/eR/lstFrom", "", "the joining dialog keeps its compact size in the table screen's place"},
    {"dlgJoin/eR/lstTo", "", "the joining dialog keeps its compact size in the table screen's place"},
    {"dlgSplit/lvwfrom", "", "the split dialog keeps its compact size in the table screen's place"},
    {"dlgSplit/lvwTo", "", "the split dialog keeps its compact size in the table screen's place"},
};

bool knownShortList(const QString& fault)
{
    for (const ShortList& s : kShortLists)
        if (fault.startsWith(QLatin1String(s.list) + QLatin1Char(':'))
            && (!*s.size || testing_support::screenSizeName() == QLatin1String(s.size)))
            return true;
    return false;
}

// A list's viewport goes by the list's name.
QString touchedName(const QWidget* widget)
{
    return widget->objectName() == QLatin1String("qt_scrollarea_viewport") && widget->parentWidget()
               ? widget->parentWidget()->objectName()
               : widget->objectName();
}

} // namespace

bool ProgramSystemTest::reachable(QWidget* widget, const QRect& part)
{
    // A person slides a scrolled list of buttons until the one wanted shows.
    for (QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(widget))
            area->ensureWidgetVisible(widget, 0, 0);
    QPoint middle;
    const QString fault = testing_support::touchFault(widget, part, false, &middle);
    const QString name = touchedName(widget);
    if (fault.isEmpty())
        return true;
    ADD_FAILURE() << "\"" << name.toStdString() << "\" of " << widget->window()->objectName().toStdString()
                  << " cannot be touched: " << fault.toStdString();
    return false;
}

QStringList ProgramSystemTest::unownedWindows()
{
    QStringList unowned;
    const QWidget* main = pos::mainWindow();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window == main)
            continue;
        // What a window manager keeps above its owner: a dialog, a tool
        // window or a popup with a transient parent.
        const Qt::WindowType type = window->windowType();
        const bool transientType = type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool || type == Qt::Popup
                                   || type == Qt::ToolTip || type == Qt::Drawer || type == Qt::SplashScreen;
        const QWindow* handle = window->windowHandle();
        if (!transientType || !handle || !handle->transientParent())
            unowned << (window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                       : window->objectName());
    }
    return unowned;
}

void ProgramSystemTest::expectOneWindowModel()
{
    const QStringList unowned = unownedWindows();
    EXPECT_TRUE(unowned.isEmpty()) << "windows owned by no other (a window manager may put the main window over "
                                      "them): "
                                   << unowned.join(QStringLiteral(", ")).toStdString();
}

QWidget* ProgramSystemTest::openOrderEditor(QWidget* tables)
{
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [this](QDialog& d) {
        tap("btn1", &d);
        return d.result();
    });
    tap("BtnCancelarMesa", tables);
    return find("dlgEditarOrden");
}

void ProgramSystemTest::tapTab(QWidget* in, const QString& caption)
{
    auto* tabs = find<QTabWidget>("sTab", in);
    ASSERT_TRUE(tabs);
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == caption) {
            ASSERT_TRUE(reachable(tabs->tabBar(), tabs->tabBar()->tabRect(i)));
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
            settle();
            ASSERT_EQ(tabs->currentIndex(), i);
            return;
        }
    }
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

void ProgramSystemTest::tapRow(QAbstractItemView* view, int row)
{
    if (!view)
        return;
    // The row's first cell a person can see (a key column may be hidden).
    QModelIndex index;
    for (int column = 0; column < view->model()->columnCount() && !index.isValid(); ++column) {
        const QModelIndex cell = view->model()->index(row, column);
        view->scrollTo(cell);
        if (cell.isValid() && !view->visualRect(cell).isEmpty())
            index = cell;
    }
    if (!index.isValid()) {
        ADD_FAILURE() << "\"" << view->objectName().toStdString() << "\" shows no row " << row;
        return;
    }
    const QRect part = testing_support::touchedPart(view, view->visualRect(index));
    if (!reachable(view->viewport(), part))
        return;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, part.center());
    settle();
}

QStringList ProgramSystemTest::readThroughArrows(QAbstractItemView* view, int column)
{
    QStringList seen;
    if (!view || !view->model())
        return seen;
    QWidget* down = widgets::pageArrow(view, true);
    if (!down) {
        ADD_FAILURE() << "\"" << view->objectName().toStdString() << "\" has no arrows";
        return seen;
    }
    QList<int> rowsSeen;
    const int rows = view->model()->rowCount();
    // A tap moves through one row at least: one tap a row, and one to come
    // onto the first, is all a person needs.
    for (int turn = 0; turn <= rows + 1 && rowsSeen.size() < rows; ++turn) {
        if (turn > 0)
            tap(down);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex cell = view->model()->index(row, column);
            // A row taller than the list is seen when it fills it.
            const QRect shown = view->viewport()->rect();
            const QRect rect = view->visualRect(cell);
            const bool whole = shown.contains(rect)
                               || (rect.height() > shown.height() && rect.intersected(shown).height() == shown.height());
            if (!rowsSeen.contains(row) && whole) {
                rowsSeen << row;
                seen << cell.data().toString();
            }
        }
    }
    return seen;
}

int ProgramSystemTest::wholeRowsShown(const QAbstractItemView* view)
{
    if (!view || !view->model())
        return 0;
    const QRect shown = view->viewport()->rect();
    int whole = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        // The row as its first column a person sees shows it.
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QRect rect = view->visualRect(view->model()->index(row, column));
            if (rect.isEmpty())
                continue;
            if (rect.top() >= shown.top() && rect.bottom() <= shown.bottom())
                ++whole;
            break;
        }
    }
    return whole;
}

int ProgramSystemTest::unreadPartOfTallRow(QTableView* grid, int row, bool* movedOn)
{
    *movedOn = false;
    QWidget* down = widgets::pageArrow(grid, true);
    if (!grid || !down) {
        ADD_FAILURE() << "no grid with arrows";
        return -1;
    }
    tapRow(grid, row);
    const int height = grid->visualRect(grid->model()->index(row, 0)).height();
    std::vector<bool> seen(static_cast<size_t>(std::max(0, height)), false);
    const auto look = [&] {
        const QRect rect = grid->visualRect(grid->model()->index(row, grid->currentIndex().column()));
        const QRect shown = rect.intersected(grid->viewport()->rect());
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            if (y - rect.top() >= 0 && y - rect.top() < height)
                seen[static_cast<size_t>(y - rect.top())] = true;
    };
    look();
    const int taps = height / std::max(1, grid->viewport()->height()) + 3;
    for (int i = 0; i < taps && !*movedOn; ++i) {
        tap(down);
        if (grid->currentIndex().row() == row)
            look();
        else
            *movedOn = true;
    }
    return static_cast<int>(std::count(seen.begin(), seen.end(), false));
}

void ProgramSystemTest::tapKeys(QWidget* keyboard, const QString& text)
{
    ASSERT_TRUE(keyboard);
    const auto key = [keyboard](const QString& caption) -> QAbstractButton* {
        for (QAbstractButton* b : keyboard->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->text() == caption)
                return b;
        return nullptr;
    };
    const auto pageKey = [keyboard]() -> QAbstractButton* {
        for (QAbstractButton* b : keyboard->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->text().endsWith(QStringLiteral("...")))
                return b;
        return nullptr;
    };
    for (const QChar c : text) {
        QAbstractButton* wanted = key(c == QLatin1Char(' ') ? QStringLiteral("Espacio") : QString(c));
        for (int turn = 0; !wanted && turn < 3; ++turn) {
            QAbstractButton* page = pageKey();
            ASSERT_TRUE(page) << "the keyboard has no page key";
            tap(page);
            wanted = key(QString(c));
        }
        ASSERT_TRUE(wanted) << "no key \"" << QString(c).toStdString() << "\" on the keyboard";
        tap(wanted);
    }
}

void ProgramSystemTest::tapType(QLineEdit* box, const QString& text)
{
    ASSERT_TRUE(box);
    dialogs.expectDialog(QStringLiteral("dlgTexto"), [this, text](QDialog& entry) {
        QWidget* keyboard = find("kb", &entry);
        // The whole text starts selected: one "Borrar" empties the field.
        if (!find<QLineEdit>("txtTexto", &entry)->text().isEmpty()) {
            for (QAbstractButton* b : keyboard->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text() == QStringLiteral("Borrar")) {
                    tap(b);
                    break;
                }
        }
        tapKeys(keyboard, text);
        tap("cmdAceptar", &entry);
        return entry.result();
    });
    tap(box);
}

int ProgramSystemTest::rowOf(QListWidget* list, const QString& text)
{
    for (int r = 0; list && r < list->count(); ++r)
        if (list->item(r)->text().startsWith(text))
            return r;
    ADD_FAILURE() << "no row " << text.toStdString();
    return -1;
}

void ProgramSystemTest::showTab(QDialog& d, const QString& caption)
{
    for (QTabWidget* tabs : d.findChildren<QTabWidget*>())
        for (int i = 0; tabs->isVisible() && tabs->tabBar()->isVisible() && i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption && reachable(tabs->tabBar(), tabs->tabBar()->tabRect(i)))
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    settle();
}

void ProgramSystemTest::pickEntry(QDialog& d, const char* field, const QString& text)
{
    QWidget* control = find<QWidget>(field, &d);
    auto* list = control ? control->findChild<QComboBox*>(QStringLiteral("cboLista")) : nullptr;
    ASSERT_TRUE(list) << field;
    int at = list->findText(text, Qt::MatchContains);
    for (int i = 0; at < 0 && i < list->count(); ++i)
        ADD_FAILURE() << list->itemText(i).toStdString();
    while (text.isEmpty() && at >= 0 && at < list->count() && list->itemText(at).isEmpty())
        ++at;
    ASSERT_GE(at, 0) << field;
    list->setCurrentIndex(at); // what tapping that entry of the open list does
}

void ProgramSystemTest::typeInCell(QTableView* grid, int row, const QString& header, const QString& text)
{
    ASSERT_TRUE(grid);
    int column = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == header)
            column = c;
    ASSERT_GE(column, 0) << header.toStdString();
    grid->scrollTo(grid->model()->index(row, column));
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    ASSERT_TRUE(reachable(grid->viewport(), cell)) << header.toStdString();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && grid->isAncestorOf(editor)) << header.toStdString();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
}

void ProgramSystemTest::type(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    widget->setFocus(Qt::MouseFocusReason);
    // Letters a keyboard gives without a key of its own ("ñ", "é") arrive
    // as their text.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    settle();
}

void ProgramSystemTest::snap(const QString& name)
{
#ifdef SUITE_SCREENS_DIR
    const QString folder = QStringLiteral(SUITE_SCREENS_DIR "/system");
    QDir().mkpath(folder);
    const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    int n = 0;
    for (QWidget* w : shownWindows())
        w->grab().save(QStringLiteral("%1/%2-%3-%4-%5.png").arg(folder, test, name).arg(++n).arg(w->objectName()));
#else
    Q_UNUSED(name);
#endif
}

QStringList ProgramSystemTest::measure(QWidget* window, const QString& program, const QString& screen,
                                      const QStringList& elided)
{
    if (!window)
        return {};
    settle();
    QStringList faults = testing_support::screenFaults(window, elided);
    faults << testing_support::reachFaults(window);
    for (const QString& fault : testing_support::shortLists(window, 4))
        if (!knownShortList(fault))
            faults << fault;
    // A screen shown over the whole screen, which the cashier works in
    // beside the keyboard docked at the foot of the main window, never lies
    // under it (a dialog over a screen may).
    if (window->isWindow() && window->objectName() != QLatin1String("frmMain")
        && (window->isMaximized() || window->property("onWholeScreen").isValid())) {
        if (QWidget* main = shown("frmMain")) {
            const auto* pane = main->findChild<QWidget*>(QStringLiteral("gKeyboardPane"));
            if (pane && pane->isVisible()) {
                const QRect keyboard(pane->mapToGlobal(QPoint(0, 0)), pane->size());
                if (window->geometry().intersects(keyboard))
                    faults << QStringLiteral("%1: the window (%2,%3 %4x%5) covers the keyboard docked at (%6,%7 %8x%9)")
                                  .arg(window->objectName())
                                  .arg(window->x())
                                  .arg(window->y())
                                  .arg(window->width())
                                  .arg(window->height())
                                  .arg(keyboard.x())
                                  .arg(keyboard.y())
                                  .arg(keyboard.width())
                                  .arg(keyboard.height());
            }
        }
    }
#ifdef SUITE_SCREENS_DIR
    QString pictureName = screen;
    pictureName.replace(QLatin1Char(':'), QLatin1Char('-'));
    const QString picture = testing_support::writeScreenPicture(window, QStringLiteral(SUITE_SCREENS_DIR),
                                                                program, pictureName);
    // Every fault beside the picture, for the person who looks at it.
    QFile list(picture.chopped(4) + QStringLiteral(".txt"));
    if (faults.isEmpty())
        list.remove();
    else if (list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        list.write(faults.join(QLatin1Char('\n')).toUtf8() + '\n');
#endif
#ifndef SUITE_SCREENS_DIR
    Q_UNUSED(program);
    Q_UNUSED(screen);
#endif
    return faults;
}

void ProgramSystemTest::settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

Currency ProgramSystemTest::shownAmount(const QLabel* label)
{
    if (!label)
        return Currency::fromUnits(-999999);
    return Currency::parse(label->text().trimmed()).value_or(Currency::fromUnits(-999999));
}

db::Connection& ProgramSystemTest::db()
{
    if (!m_db) {
        m_db = std::make_unique<db::Connection>();
        EXPECT_TRUE(m_db->Open(m_info)) << m_db->lastErrorText().toStdString();
    }
    return *m_db;
}

QVariant ProgramSystemTest::scalar(const QString& sql, const QVariantList& values)
{
    const auto value = db().scalar(sql, values);
    EXPECT_TRUE(value.has_value()) << sql.toStdString() << ": " << db().lastErrorText().toStdString();
    return value.value_or(QVariant());
}

QStringList ProgramSystemTest::printed() const
{
    return pos_test::printedDocuments(m_printerLog);
}

Currency ProgramSystemTest::printedAmount(const QString& document, const QString& caption)
{
    const QRegularExpression line(QStringLiteral("(?:^|\n)") + QRegularExpression::escape(caption)
                                  + QStringLiteral(" +\\$ ?(-?[0-9,.]+)"));
    const QRegularExpressionMatch match = line.match(document);
    if (!match.hasMatch()) {
        ADD_FAILURE() << caption.toStdString() << " not printed in\n" << document.toStdString();
        return Currency::fromUnits(-999999);
    }
    return Currency::parse(match.captured(1).remove(QLatin1Char(','))).value_or(Currency::fromUnits(-999999));
}

QStringList ProgramSystemTest::keptDocuments(const QString& kind) const
{
    const QDir folder(QDir(pos::QtPrinterSurface::documentsFolder()).filePath(kind));
    QStringList files;
    const QFileInfoList entries =
        folder.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& entry : entries)
        files << entry.filePath();
    return files;
}

QString ProgramSystemTest::pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext " << file.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace system_tests

// Opening an extended editor: the catalogue's waiter editor whose definition
// adds 40 controls on 3 tabs (text, number, date fields and check boxes bound
// to user fields), against the same editor without a definition. Each open
// makes the editor, sets it up with a new waiter and shows it. Prints the
// median times and their ratio (the goal is at most 2x); it fails only on
// an error.

#include "backoffice/menuworks/dlgAgente.h"
#include "backoffice/menuworks/cTolvenaCat.h"
#include "framework/entities/Entities.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString definition()
{
    static const char* const kinds[][3] = {{"gqorvixCtrls.etextfield", "1", "Value"},
                                           {"gqorvixCtrls.enumberfield", "2", "Value"},
                                           {"gqorvixCtrls.edatefield", "4", "Value"},
                                           {"QCheckBox", "0", "Value"}};
    QString xml = QStringLiteral("<form name=\"dlgAgente\" caption=\"Mesero\" width=\"9000\" height=\"7200\">");
    for (int i = 0; i < 40; ++i) {
        if (i == 14 || i == 27)
            xml += QStringLiteral("<tab caption=\"Extra %1\"/>").arg(i);
        const auto& k = kinds[i % 4];
        xml += QStringLiteral("<ectr name=\"ctlExtra%1\" classId=\"%2\" extended=\"true\" valueProperty=\"%3\">"
                              "<field name=\"uf_Extra%1\" type=\"%4\" default=\"\"/>"
                              "<property name=\"Caption\" value=\"Dato extra %1\"/>"
                              "<property name=\"FieldSize\" value=\"20\"/></ectr>")
                   .arg(i)
                   .arg(QLatin1String(k[0]), QLatin1String(k[2]), QLatin1String(k[1]));
    }
    return xml + QStringLiteral("</form>");
}

// The median time of one open, in microseconds.
double openTime(int rounds)
{
    std::vector<qint64> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        {
            entities::Agente waiter;
            menuworks::dlgAgente editor;
            editor.SetObjects(nullptr, &waiter, 1);
            editor.show();
            QApplication::processEvents();
        }
        times.push_back(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return double(times[times.size() / 2]) / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("dlgAgente.xml")));
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write the definition\n");
        return 1;
    }
    file.write(definition().toUtf8());
    file.close();
    menuworks::cTolvenaCat catalogue;
    const int rounds = 60;
    openTime(5); // warm-up
    const double plain = openTime(rounds);
    catalogue.SetXMLPath(folder.path());
    {
        entities::Agente waiter;
        menuworks::dlgAgente check;
        check.SetObjects(nullptr, &waiter, 1);
        if (!check.findChild<QWidget*>(QStringLiteral("ctlExtra39")) || !check.ThisEForm()) {
            std::fprintf(stderr, "the definition was not built\n");
            return 1;
        }
    }
    openTime(5);
    const double extended = openTime(rounds);
    const double ratio = extended / plain;
    std::printf("%-40s %12s\n", "open (median of 60)", "microseconds");
    std::printf("%-40s %12.0f\n", "editor without a definition", plain);
    std::printf("%-40s %12.0f\n", "editor with 40 controls on 3 tabs", extended);
    std::printf("%-40s %11.2fx  (goal at most 2x: %s)\n", "ratio", ratio, ratio <= 2.0 ? "met" : "missed");
    return 0;
}

#pragma once

#include "setup/shared/ProgramLauncher.h"

#include <QFileInfo>
#include <QList>

// The program launcher of a set-up program's test: records each start and
// answers as the real one would for a missing program file (53 and its
// description) or, where told, as if every start worked.
class RecordingLauncher final : public setup::ProgramLauncher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        setup::ShowStyle style;
    };

    RecordingLauncher() : m_before(setup::setProgramLauncher(this)) {}
    ~RecordingLauncher() override { setup::setProgramLauncher(m_before); }

    std::optional<setup::StartFailure> start(const QString& program, const QStringList& arguments,
                                             setup::ShowStyle style) override
    {
        if (!startsAnything && !QFileInfo(program).isFile())
            return setup::StartFailure{53, QStringLiteral("No se encontró el archivo: ") + program};
        starts << Start{program, arguments, style};
        return std::nullopt;
    }

    // False: a program whose file is missing fails to start.
    bool startsAnything = true;
    QList<Start> starts;

private:
    setup::ProgramLauncher* m_before;
};

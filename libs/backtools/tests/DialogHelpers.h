#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

// Finds a child by object name; a missing one fails the test.
template <typename T>
T* child(const QWidget& parent, const QString& name)
{
    T* found = parent.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Taps a button found by object name (only when it can be tapped).
inline void tap(const QWidget& parent, const QString& name)
{
    if (auto* b = child<QPushButton>(parent, name)) {
        EXPECT_TRUE(b->isVisible() && b->isEnabled()) << name.toStdString() << " cannot be tapped";
        QTest::mouseClick(b, Qt::LeftButton);
    }
}

// Shows the dialog and writes its picture to screens/<name>.png beside the
// test program. The picture must fit a 1024 x 768 screen and hold more than
// a couple of colours (a blank grab means nothing was drawn).
inline void saveScreen(QWidget& dialog, const char* name)
{
    dialog.show();
    const QImage image = dialog.grab().toImage();
    EXPECT_LE(image.width(), 1024) << name;
    EXPECT_LE(image.height(), 768) << name;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 2) << name;
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"))) << name;
}

#pragma once

// What a user does with the keyboard on a screen's fields, for the screen tests.

#include "gui/controls/FuncoesCombo.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/frames/TframeData.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

// The field's text replaced by `texto`, typed key by key.
inline void Digita(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, texto);
}

// A date typed into the date frame named `frame`, which is then left with Tab.
inline void DigitaData(QWidget& tela, const char* frame, const QString& texto)
{
    auto* f = tela.findChild<TframeData*>(QLatin1String(frame));
    QVERIFY(f);
    Digita(f->edtData, texto);
    QTest::keyClick(f->edtData, Qt::Key_Tab);
}

// The item of key `chave` chosen in the combo named `nome` (or in the combo of the
// combo-with-"+" frame of that name).
inline void Escolhe(QWidget& tela, const char* nome, int chave)
{
    QComboBox* combo = tela.findChild<QComboBox*>(QLatin1String(nome));
    if (!combo)
        if (auto* frame = tela.findChild<TFrameComboboxPopup*>(QLatin1String(nome)))
            combo = frame->ComboEditavel;
    QVERIFY2(combo, nome);
    QVERIFY2(SelecionaChaveCombo(*combo, QString::number(chave)), nome);
}

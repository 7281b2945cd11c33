#pragma once

// Driving a data-set grid as a user does, for the screens' tests (header only: the
// tests link the widgets, the support library does not).

#include "core/dataset/ModeloConjuntoDados.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace GradeTeste {

inline void Clica(QAbstractButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

inline int Coluna(QTableView* grade, const QString& campo)
{
    const auto* modelo = qobject_cast<const ModeloConjuntoDados*>(grade->model());
    return modelo ? modelo->ColunaDoCampo(campo) : -1;
}

inline QModelIndex Indice(QTableView* grade, int linha, const QString& campo)
{
    return grade->model()->index(linha, Coluna(grade, campo));
}

inline void ClicaCelula(QTableView* grade, int linha, const QString& campo)
{
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(Indice(grade, linha, campo)).center());
}

// Ticks or unticks the row through its check cell (the field "SELECIONADO").
inline void Marca(QTableView* grade, int linha) { ClicaCelula(grade, linha, QStringLiteral("SELECIONADO")); }

// Click and double click on a row (column 1), as a user opens it.
inline void AbreLinha(QTableView* grade, int linha)
{
    const QPoint ponto = grade->visualRect(grade->model()->index(linha, 1)).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
}

inline QString Texto(QTableView* grade, int linha, const QString& campo)
{
    return Indice(grade, linha, campo).data().toString();
}

// The editor that F2 opens on a cell; null when the cell opens none.
inline QLineEdit* AbreEditor(QTableView* grade, int linha, const QString& campo)
{
    ClicaCelula(grade, linha, campo);
    QTest::keyClick(grade, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor && editor->parentWidget() == grade->viewport() ? editor : nullptr;
}

// Types into a cell as a user does: click, F2, the text, Enter.
inline bool Digita(QTableView* grade, int linha, const QString& campo, const QString& texto)
{
    QLineEdit* editor = AbreEditor(grade, linha, campo);
    if (!editor)
        return false;
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits an Enter later
    return true;
}

// A click on the header of the field's column (sorting the grid by it).
inline void ClicaCabecalho(QTableView* grade, const QString& campo)
{
    QHeaderView* cabecalho = grade->horizontalHeader();
    const int coluna = Coluna(grade, campo);
    const QPoint ponto(cabecalho->sectionViewportPosition(coluna) + cabecalho->sectionSize(coluna) / 2,
                       cabecalho->height() / 2);
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, ponto);
}

} // namespace GradeTeste

#pragma once

// What the register tests do as a user does (clicks, typing into edits and grid cells,
// ticks) and how they read the database back.

#include "core/dataset/ModeloConjuntoDados.h"
#include "core/dataset/TQueryDataSet.h"
#include "core/db/Conexao.h"
#include "gui/controls/FuncoesCombo.h"
#include "gui/controls/TComboBoxDigitavel.h"
#include "gui/frames/TFrameComboboxPopup.h"
#include "gui/frames/TFrameEditPopup.h"
#include "core/mensagens/Traducoes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QTimer>

#include <functional>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace AcoesCadastro {

inline void Clica(QAbstractButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

// A check box ticked or unticked from the keyboard (a click so soon after the last one
// may be read as a double click).
inline void Alterna(QAbstractButton* caixa)
{
    caixa->setFocus();
    QTest::keyClick(caixa, Qt::Key_Space);
}

// Key by key, accented letters included (QTest::keyClicks takes ASCII only).
inline void Teclas(QWidget* alvo, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(alvo, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, alvo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void Digita(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    Teclas(edit, texto);
}

// Chooses the combo's item of that text with the keyboard-free way a user clicks it.
inline void Escolhe(QComboBox* combo, const QString& texto)
{
    const int indice = combo->findText(texto);
    QVERIFY2(indice >= 0, qPrintable(texto));
    combo->setFocus();
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
}

inline int Coluna(const QTableView* grade, const QString& campo)
{
    auto* modelo = qobject_cast<ModeloConjuntoDados*>(grade->model());
    return modelo ? modelo->ColunaDoCampo(campo) : -1;
}

inline void ClicaCelula(QTableView* grade, int linha, const QString& campo, bool duplo = false)
{
    const QModelIndex indice = grade->model()->index(linha, Coluna(grade, campo));
    const QPoint ponto = grade->visualRect(indice).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    if (duplo)
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
}

// Types into a cell: click, F2, the text, Enter.
inline void DigitaCelula(QTableView* grade, int linha, const QString& campo, const QString& texto)
{
    const QModelIndex indice = grade->model()->index(linha, Coluna(grade, campo));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(indice).center());
    QCOMPARE(grade->currentIndex(), indice);
    QTest::keyClick(grade, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor) {
        // The window may have lost its focus with the editor of the cell before.
        for (QLineEdit* aberto : grade->viewport()->findChildren<QLineEdit*>())
            if (aberto->isVisible())
                editor = aberto;
        if (editor)
            editor->setFocus();
    }
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    Teclas(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Chooses an item in a lookup-combo column as a user does: the cell's editor opens, the
// item is picked, the current cell moves on.
inline void EscolheNaColuna(QTableView* grade, int linha, const QString& campo, const QString& texto)
{
    const QModelIndex indice = grade->model()->index(linha, Coluna(grade, campo));
    grade->setFocus();
    grade->setCurrentIndex(indice);
    grade->edit(indice);
    QComboBox* combo = nullptr;
    for (QComboBox* candidato : grade->findChildren<QComboBox*>())
        if (candidato->isVisible())
            combo = candidato;
    QVERIFY(combo);
    combo->hidePopup();
    const int item = combo->findText(texto);
    QVERIFY2(item >= 0, qPrintable(texto));
    combo->setCurrentIndex(item);
    emit combo->activated(item);
    grade->setCurrentIndex(grade->model()->index(linha, std::max(0, indice.column() - 1)));
    QCoreApplication::processEvents();
}

inline QString Celula(const QTableView* grade, int linha, const QString& campo)
{
    return grade->model()->index(linha, Coluna(grade, campo)).data().toString();
}

// The first column of the first row; null when there is none.
inline QVariant Valor(Conexao& conexao, const QString& sql, const QVariantMap& parametros = {})
{
    QSqlQuery q = conexao.Consulta(sql, parametros);
    return q.next() ? q.value(0) : QVariant();
}

inline int Conta(Conexao& conexao, const QString& sql, const QVariantMap& parametros = {})
{
    return Valor(conexao, sql, parametros).toInt();
}

// Every row of the query, its columns joined with '|'.
inline QStringList Linhas(Conexao& conexao, const QString& sql, const QVariantMap& parametros = {})
{
    QStringList linhas;
    QSqlQuery q = conexao.Consulta(sql, parametros);
    while (q.next()) {
        QStringList colunas;
        for (int i = 0; i < q.record().count(); ++i)
            colunas << (q.isNull(i) ? QString() : q.value(i).toString());
        linhas << colunas.join(u'|');
    }
    return linhas;
}

// Another screen with the inclusion frames of a register as the screens that pick its
// records place them: a combo filled from a query on the register's table, and a plain
// edit, each with its "+" that opens the register by class name in popup mode.
struct TelaComInclusao {
    QDialog tela;
    TQueryDataSet lista;
    TFrameComboboxPopup* combo;
    TFrameEditPopup* edit;
    QStringList parametros;

    TelaComInclusao(Conexao& conexao, const QString& sql, const QString& chave, const QString& texto,
                    const QString& classe)
        : lista(&conexao, sql)
    {
        combo = new TFrameComboboxPopup(&tela);
        combo->setObjectName(QStringLiteral("frameCombo"));
        combo->PreencheParametrosObrigatorios(chave, texto, classe);
        combo->DefineConjuntoCombo(&lista);
        lista.Abre();
        PreencheComboCampos(*combo->ComboEditavel, lista, chave, texto);
        combo->ComboEditavel->setCurrentIndex(-1);
        edit = new TFrameEditPopup(&tela);
        edit->setObjectName(QStringLiteral("frameEdit"));
        edit->move(0, 60);
        edit->PreencheParametrosObrigatorios(chave, texto, classe);
        tela.resize(300, 120);
    }

    // The screens that pass the register a parameter list do it from their "+".
    void PassaParametros(const QStringList& lista)
    {
        parametros = lista;
        QObject::disconnect(combo->btnIncluirCombo, nullptr, combo, nullptr);
        QObject::connect(combo->btnIncluirCombo, &QToolButton::clicked, combo, [this] { combo->Incluir(&parametros); });
    }

    // Clicks the "+" of the combo (or of the edit); `usuario` fills and saves the register
    // once it shows, as a user does.
    void Inclui(const std::function<void(QDialog*)>& usuario, bool peloEdit = false)
    {
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        QTimer::singleShot(0, &tela, [usuario] {
            auto* popup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(popup);
            // never hang on a failure
            QTimer::singleShot(5000, popup, [popup] { popup->done(QDialog::Rejected); });
            QVERIFY(QTest::qWaitForWindowExposed(popup));
            popup->activateWindow();
            usuario(popup);
        });
        Clica(peloEdit ? edit->btnIncluirCombo : combo->btnIncluirCombo);
    }

    QString ChaveEscolhida() const { return combo->ComboEditavel->currentData().toString(); }
    QString TextoEscolhido() const { return combo->ComboEditavel->currentText(); }
};

// The message texts the registers show, so that the tests read what a user reads.
inline void DefineTextos()
{
    TMapTraducoes textos;
    const QList<QPair<const char*, const char*>> lista{
        {"MSG1", "Existem alterações não gravadas. Deseja descartá-las?"},
        {"MSG3", "Nenhum registro selecionado."},
        {"MSG6", "Erro ao gravar: %s"},
        {"MSG7", "CPF inválido."},
        {"MSG8", "CNPJ inválido."},
        {"MSG12", "O campo %s é obrigatório."},
        {"MSG27", "Informe o nome ou ao menos dois outros critérios."},
        {"MSG30", "%s repetido(a)."},
        {"MSG31", "O percentual deve ser múltiplo de 1/256."},
        {"MSG32", "Informe ao menos uma raça."},
        {"MSG33", "No máximo cinco raças."},
        {"MSG34", "A soma dos percentuais deve ser 100."},
        {"MSG42", "O campo %s é de preenchimento obrigatório."},
        {"MSG43", "Informe a data ou a sigla da partida."},
        {"MSG45", "Já existe uma partida deste reprodutor com este complemento."},
        {"MSG46", "Já existe uma partida deste reprodutor nesta data. Continuar?"},
        {"MSG89", "Nenhum registro encontrado."},
        {"MSG187", "Exclusão não permitida.#13A exclusão de pessoas só pode ser realizada no sistema web."},
        {"MSG188", "Já existe uma partida cadastrada com estas mesmas características."},
        {"MSG223", "Processo finalizado com sucesso."},
        {"MSG224", "Não foi possível inativar todas as partidas selecionadas."},
        {"MSG233", "O reprodutor não pode ser alterado."},
    };
    for (const auto& [chave, texto] : lista)
        textos.Define(TEnumLinguagem::Portugues, QLatin1String(chave), QString::fromUtf8(texto));
    DefineMapaTraducoes(textos);
}

// Where the pictures go: the build folder, or where scripts/capturas.sh asks (docs/).
inline QString PastaRetratos()
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    return pasta;
}

} // namespace AcoesCadastro

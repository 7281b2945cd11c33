#pragma once

#include "gui/services/dialogos/DialogosEscolha.h"

#include <QQueue>
#include <QString>
#include <QStringList>

// The folder chooser, the save dialog and the input box for tests: installed while it
// lives, each answers from its own script (an unscripted or empty answer is a cancelled
// dialog) and records what it was shown. Link gui_services to use it.
class DialogosRoteirizados : public IDialogosEscolha {
public:
    DialogosRoteirizados() : m_anterior(DefineDialogosEscolha(this)) {}
    ~DialogosRoteirizados() override { DefineDialogosEscolha(m_anterior); }
    DialogosRoteirizados(const DialogosRoteirizados&) = delete;
    DialogosRoteirizados& operator=(const DialogosRoteirizados&) = delete;

    // The answers, in order.
    QQueue<QString> pastas, arquivos, textos;
    void Responde(const QString& arquivo) { arquivos.enqueue(arquivo); }
    // The titles of the folder choosers and input boxes; the file names and filters offered
    // by the save dialogs.
    QStringList titulos, propostos, filtros;
    // The folders the folder choosers started in.
    QStringList iniciais;

    QString EscolhePasta(QWidget*, const QString& titulo, const QString& inicial) override
    {
        titulos << titulo;
        iniciais << inicial;
        return pastas.isEmpty() ? QString() : pastas.dequeue();
    }
    QString ArquivoParaSalvar(QWidget*, const QString& nomeProposto, const QString& filtro, const QString&) override
    {
        propostos << nomeProposto;
        filtros << filtro;
        return arquivos.isEmpty() ? QString() : arquivos.dequeue();
    }
    QString PedeTexto(QWidget*, const QString& titulo, const QString&, const QString&) override
    {
        titulos << titulo;
        return textos.isEmpty() ? QString() : textos.dequeue();
    }

private:
    IDialogosEscolha* m_anterior;
};

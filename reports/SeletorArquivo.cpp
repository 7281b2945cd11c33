/*
 * Hands out the save dialog that exports ask for a file name, through one replaceable pointer for
 * the whole program. While the pointer is null, a Qt dialog created on first use serves.
 */
#include "SeletorArquivo.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

class SeletorArquivoQt : public ISeletorArquivo {
public:
    QString ArquivoParaSalvar(QWidget* pai, const QString& nomeProposto, const QString& filtro,
                              const QString& extensaoPadrao) override
    {
        QFileDialog dialogo(pai);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setNameFilter(filtro);
        dialogo.setDefaultSuffix(extensaoPadrao);
        // Leaves Qt's question before overwriting an existing file switched on.
        dialogo.setOption(QFileDialog::DontConfirmOverwrite, false);
        dialogo.selectFile(nomeProposto);
        // A cancelled dialog gives an empty string, which callers take as "do not save".
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return {};
        return dialogo.selectedFiles().constFirst();
    }
};

SeletorArquivoQt& SeletorQt()
{
    static SeletorArquivoQt seletor;
    return seletor;
}

ISeletorArquivo* g_seletor = nullptr;

} // namespace

ISeletorArquivo& SeletorArquivo()
{
    return g_seletor ? *g_seletor : SeletorQt();
}

ISeletorArquivo* DefineSeletorArquivo(ISeletorArquivo* seletor)
{
    // The previous pointer lets a caller put it back afterwards.
    ISeletorArquivo* anterior = g_seletor;
    g_seletor = seletor;
    return anterior;
}

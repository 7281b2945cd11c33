/*
 * Holds the one environment the report viewers share, falling back to a do-nothing one so that
 * callers need no null test.
 */
#include "AmbienteVisualizador.h"

namespace {

class AmbienteSemTelas : public IAmbienteVisualizador {
public:
    QPixmap Imagem(int, const QSize&) override { return {}; }
    QFont FonteVerdana(int, bool) override { return {}; }
    void DefineTag(QObject*, int) override {}
    void PreparaExibicao(QWidget*) override {}
    QString ArquivoParaSalvar(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

IAmbienteVisualizador* g_ambiente = nullptr;

} // namespace

IAmbienteVisualizador& AmbienteVisualizador()
{
    // Tested at each call, so a reference kept by a caller does not follow a later
    // DefineAmbienteVisualizador.
    static AmbienteSemTelas semTelas;
    return g_ambiente ? *g_ambiente : semTelas;
}

IAmbienteVisualizador* DefineAmbienteVisualizador(IAmbienteVisualizador* ambiente)
{
    IAmbienteVisualizador* anterior = g_ambiente;
    g_ambiente = ambiente;
    return anterior;
}

/*
 * Shows the animal grid of a batch inside a collapsible section, with a bar of action buttons
 * below it. CriaBotoesAcoes has to run before MostraGrade, which moves the bar under each new
 * grid. The grid is replaced whole whenever MostraGrade gets an engine, so a pointer kept from an
 * earlier call is no longer valid.
 */
#include "TSecaoDadosLote.h"

#include "batches/grid/TGradeLoteAnimal.h"
#include "core/mensagens/Traducoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

} // namespace

TSecaoDadosLote::TSecaoDadosLote(QWidget* parent)
    : TSecaoExpansivel(QStringLiteral("expDados"), RetornaMensagem(S("Dados")), parent)
{
    lblGradeVazia = new QLabel(AreaCorpo());
    lblGradeVazia->setObjectName(QStringLiteral("lblGradeVazia"));
    lblGradeVazia->setMinimumHeight(60);
    Corpo()->addWidget(lblGradeVazia);
}

void TSecaoDadosLote::CriaBotoesAcoes()
{
    m_barraAcoesMarcadas = new QWidget(AreaCorpo());
    m_barraAcoesMarcadas->setObjectName(QStringLiteral("pnlAcoesMarcadas"));
    auto* linha = new QHBoxLayout(m_barraAcoesMarcadas);
    linha->setContentsMargins(0, 0, 0, 0);
    btnExecutaManejoSelec = new QPushButton(RetornaMensagem(S("Executar manejo p/ selecionadas")), m_barraAcoesMarcadas);
    btnExecutaManejoSelec->setObjectName(QStringLiteral("btnExecutaManejoSelec"));
    btnLimparManejoSelec = new QPushButton(RetornaMensagem(S("Limpar manejo p/ selecionadas")), m_barraAcoesMarcadas);
    btnLimparManejoSelec->setObjectName(QStringLiteral("btnLimparManejoSelec"));
    for (QPushButton* b : {btnExecutaManejoSelec, btnLimparManejoSelec}) {
        // In a dialog, an auto-default button could be pressed by Enter typed in another field.
        b->setAutoDefault(false);
        linha->addWidget(b);
    }
    linha->addStretch();
    Corpo()->addWidget(m_barraAcoesMarcadas);
}

TGradeLoteAnimal* TSecaoDadosLote::MostraGrade(TMotorGradeLoteAnimal& motor)
{
    // Deleting a null pointer does nothing on the first call; a deleted widget leaves its layout
    // by itself.
    delete m_grade;
    m_grade = new TGradeLoteAnimal(motor, AreaCorpo());
    m_grade->setMinimumHeight(320);
    Corpo()->addWidget(m_grade);
    lblGradeVazia->setVisible(false);
    // The step buttons stand under the grid.
    Corpo()->removeWidget(m_barraAcoesMarcadas);
    // addWidget appends at the end, so the bar is added again to come after the new grid.
    Corpo()->addWidget(m_barraAcoesMarcadas);
    return m_grade;
}

void TSecaoDadosLote::RemoveGrade()
{
    delete m_grade;
    // Cleared so that Grade() gives null and a later MostraGrade does not delete the grid twice.
    m_grade = nullptr;
}

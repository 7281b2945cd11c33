/*
 * Parses a filter text once into a tree of nodes and then evaluates that tree for a row.
 * Analisador reads one token ahead and descends from OR through AND and NOT to single comparisons,
 * resolving field names and converting literals as it goes, so evaluation only compares values.
 * The nodes keep plain pointers to the data set's fields, which must therefore outlive the filter.
 * Avalia reads the fields' present values, so the data set has to stand on the wanted row when it
 * is called.
 */
#include "FiltroTexto.h"

#include "Campo.h"
#include "ConjuntoDados.h"
#include "core/db/Excecoes.h"

#include <QLocale>

// One node of the tree. Ou and E use both children, Nao only the left one, and the null tests only
// the A operand. On either side, a null field pointer means that the literal counts.
struct FiltroTexto::No {
    enum class Tipo { Ou, E, Nao, Comparacao, EhNulo, NaoEhNulo } tipo;
    std::unique_ptr<No> esquerda;
    std::unique_ptr<No> direita;
    // comparison operands: a field, or a literal already converted
    const Campo* campoA = nullptr;
    const Campo* campoB = nullptr;
    QVariant literalA;
    QVariant literalB;
    bool prefixo = false;
    QString operador;
};

namespace {

using No = FiltroTexto::No;

struct Token {
    enum class Tipo { Fim, Identificador, Texto, Numero, Operador, AbreParentese, FechaParentese } tipo;
    QString texto;
};

// m_atual is the token not yet consumed: each parsing method starts with it on its own first token
// and leaves it on the one after its text. The constructor reads the first token to set this up.
class Analisador {
public:
    Analisador(const QString& texto, const ConjuntoDados& conjunto) : m_texto(texto), m_conjunto(conjunto)
    {
        Avanca();
    }

    std::unique_ptr<No> Analisa()
    {
        auto raiz = Expressao();
        if (m_atual.tipo != Token::Tipo::Fim)
            Erro();
        return raiz;
    }

private:
    [[noreturn]] void Erro() const
    {
        throw ExcecaoSistema(QStringLiteral("Invalid filter expression: %1").arg(m_texto));
    }

    bool PalavraAtual(const char* palavra) const
    {
        return m_atual.tipo == Token::Tipo::Identificador &&
               m_atual.texto.compare(QLatin1String(palavra), Qt::CaseInsensitive) == 0;
    }

    void Avanca()
    {
        while (m_pos < m_texto.size() && m_texto.at(m_pos).isSpace())
            ++m_pos;
        if (m_pos >= m_texto.size()) {
            m_atual = {Token::Tipo::Fim, {}};
            return;
        }
        const QChar c = m_texto.at(m_pos);
        if (c == u'(' || c == u')') {
            m_atual = {c == u'(' ? Token::Tipo::AbreParentese : Token::Tipo::FechaParentese, QString(c)};
            ++m_pos;
        } else if (c == u'\'') {
            QString valor;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_texto.size())
                    Erro();
                if (m_texto.at(m_pos) == u'\'') {
                    // A doubled quote stands for one quote inside the text: 'it''s' gives it's. A
                    // text that is not closed ends in Erro above.
                    if (m_pos + 1 < m_texto.size() && m_texto.at(m_pos + 1) == u'\'') {
                        valor += u'\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                valor += m_texto.at(m_pos++);
            }
            m_atual = {Token::Tipo::Texto, valor};
        } else if (c == u'[') {
            const qsizetype fim = m_texto.indexOf(u']', m_pos);
            if (fim < 0)
                Erro();
            m_atual = {Token::Tipo::Identificador, m_texto.mid(m_pos + 1, fim - m_pos - 1)};
            m_pos = fim + 1;
        } else if (c.isDigit() || ((c == u'-' || c == u'.') && m_pos + 1 < m_texto.size() &&
                                   (m_texto.at(m_pos + 1).isDigit() || m_texto.at(m_pos + 1) == u'.'))) {
            // A minus sign belongs to a number only when a digit or point follows it. The scan
            // takes digits and points freely, so 1.2.3 becomes one token, which LeOperando rejects
            // when converting it.
            const qsizetype inicio = m_pos++;
            while (m_pos < m_texto.size() && (m_texto.at(m_pos).isDigit() || m_texto.at(m_pos) == u'.'))
                ++m_pos;
            m_atual = {Token::Tipo::Numero, m_texto.mid(inicio, m_pos - inicio)};
        } else if (c.isLetter() || c == u'_') {
            const qsizetype inicio = m_pos;
            while (m_pos < m_texto.size() &&
                   (m_texto.at(m_pos).isLetterOrNumber() || m_texto.at(m_pos) == u'_' || m_texto.at(m_pos) == u'$'))
                ++m_pos;
            m_atual = {Token::Tipo::Identificador, m_texto.mid(inicio, m_pos - inicio)};
        } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            QString op(c);
            ++m_pos;
            if (m_pos < m_texto.size() && (m_texto.at(m_pos) == u'=' || (c == u'<' && m_texto.at(m_pos) == u'>'))) {
                op += m_texto.at(m_pos);
                ++m_pos;
            }
            // Both spellings of unequal become <>, so the later code tests for one.
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            if (op == QLatin1String("!"))
                Erro();
            m_atual = {Token::Tipo::Operador, op};
        } else {
            Erro();
        }
    }

    // OR binds loosest because its operands are whole Termo results: a = 1 OR b = 2 AND c = 3
    // groups the last two. Repeated operators nest to the left.
    std::unique_ptr<No> Expressao()
    {
        auto esquerda = Termo();
        while (PalavraAtual("OR")) {
            Avanca();
            auto no = std::make_unique<No>();
            no->tipo = No::Tipo::Ou;
            no->esquerda = std::move(esquerda);
            no->direita = Termo();
            esquerda = std::move(no);
        }
        return esquerda;
    }

    std::unique_ptr<No> Termo()
    {
        auto esquerda = Fator();
        while (PalavraAtual("AND")) {
            Avanca();
            auto no = std::make_unique<No>();
            no->tipo = No::Tipo::E;
            no->esquerda = std::move(esquerda);
            no->direita = Fator();
            esquerda = std::move(no);
        }
        return esquerda;
    }

    std::unique_ptr<No> Fator()
    {
        if (PalavraAtual("NOT")) {
            Avanca();
            auto no = std::make_unique<No>();
            no->tipo = No::Tipo::Nao;
            // NOT takes only the next factor, so NOT a = 1 AND b = 2 negates just the first
            // comparison.
            no->esquerda = Fator();
            return no;
        }
        if (m_atual.tipo == Token::Tipo::AbreParentese) {
            Avanca();
            auto no = Expressao();
            if (m_atual.tipo != Token::Tipo::FechaParentese)
                Erro();
            Avanca();
            return no;
        }
        return Comparacao();
    }

    // An operand: a field, or a literal (null QVariant for NULL).
    struct Operando {
        const Campo* campo = nullptr;
        QVariant literal;
        bool ehTexto = false;
    };

    Operando LeOperando()
    {
        Operando op;
        switch (m_atual.tipo) {
        case Token::Tipo::Texto:
            op.literal = m_atual.texto;
            op.ehTexto = true;
            break;
        case Token::Tipo::Numero: {
            bool ok = false;
            // Read with the C locale, so the decimal sign is a point whatever the user's settings.
            // 10 becomes an integer and 10.5 a double.
            const double numero = QLocale::c().toDouble(m_atual.texto, &ok);
            if (!ok)
                Erro();
            if (!m_atual.texto.contains(u'.'))
                op.literal = static_cast<qlonglong>(numero);
            else
                op.literal = numero;
            break;
        }
        case Token::Tipo::Identificador:
            // NULL leaves the operand with neither field nor value, which Comparacao recognises as
            // a null literal.
            if (PalavraAtual("NULL"))
                break;
            op.campo = &m_conjunto.CampoPorNome(m_atual.texto);
            break;
        default:
            Erro();
        }
        Avanca();
        return op;
    }

    // A literal compared with a field becomes a value of the field's kind.
    static QVariant ConverteLiteral(const Operando& literal, const Campo* campo, bool& prefixo)
    {
        if (!campo || literal.literal.isNull())
            return literal.literal;
        if (literal.ehTexto && EhTipoTexto(campo->Tipo())) {
            QString texto = literal.literal.toString();
            // Only a quoted text compared with a text field can be a prefix: 'AB*' is stored as AB
            // and the flag is set. For other kinds the field converts the literal.
            if (texto.endsWith(u'*')) {
                texto.chop(1);
                prefixo = true;
            }
            return texto;
        }
        return campo->Converte(literal.literal);
    }

    std::unique_ptr<No> Comparacao()
    {
        Operando a = LeOperando();
        auto no = std::make_unique<No>();
        if (PalavraAtual("IS")) {
            Avanca();
            bool nao = false;
            if (PalavraAtual("NOT")) {
                nao = true;
                Avanca();
            }
            if (!PalavraAtual("NULL"))
                Erro();
            Avanca();
            no->tipo = nao ? No::Tipo::NaoEhNulo : No::Tipo::EhNulo;
            no->campoA = a.campo;
            no->literalA = a.literal;
            return no;
        }
        if (m_atual.tipo != Token::Tipo::Operador)
            Erro();
        no->operador = m_atual.texto;
        Avanca();
        Operando b = LeOperando();
        no->tipo = No::Tipo::Comparacao;
        no->campoA = a.campo;
        no->campoB = b.campo;
        // Each literal is converted by the kind of the field on the other side; against another
        // literal it stays as it was read.
        no->literalA = a.campo ? QVariant() : ConverteLiteral(a, b.campo, no->prefixo);
        no->literalB = b.campo ? QVariant() : ConverteLiteral(b, a.campo, no->prefixo);
        const bool nuloA = !a.campo && a.literal.isNull();
        const bool nuloB = !b.campo && b.literal.isNull();
        // A written NULL turns the comparison into a null test, as Compara would give false for
        // every row. Ordering against NULL is an error. For NULL = field the B side moves to A,
        // since the null tests look only there.
        if (nuloA || nuloB) {
            if (no->operador != QLatin1String("=") && no->operador != QLatin1String("<>"))
                Erro();
            const bool igual = no->operador == QLatin1String("=");
            no->tipo = igual ? No::Tipo::EhNulo : No::Tipo::NaoEhNulo;
            if (nuloA) {
                no->campoA = no->campoB;
                no->literalA = no->literalB;
            }
        }
        return no;
    }

    QString m_texto;
    const ConjuntoDados& m_conjunto;
    qsizetype m_pos = 0;
    Token m_atual{Token::Tipo::Fim, {}};
};

// A null on either side gives false for each operator, <> included, so a row whose field is null
// is not selected by field <> 5.
bool Compara(const QVariant& a, const QVariant& b, const QString& operador, bool prefixo)
{
    if (a.isNull() || b.isNull())
        return false;
    if (prefixo) {
        const bool comeca = a.toString().startsWith(b.toString());
        return operador == QLatin1String("=") ? comeca : (operador == QLatin1String("<>") ? !comeca : false);
    }
    const QPartialOrdering ordem = QVariant::compare(a, b);
    // Values that QVariant cannot order give false, even for <>.
    if (ordem == QPartialOrdering::Unordered)
        return false;
    if (operador == QLatin1String("="))
        return ordem == QPartialOrdering::Equivalent;
    if (operador == QLatin1String("<>"))
        return ordem != QPartialOrdering::Equivalent;
    if (operador == QLatin1String("<"))
        return ordem == QPartialOrdering::Less;
    if (operador == QLatin1String(">"))
        return ordem == QPartialOrdering::Greater;
    if (operador == QLatin1String("<="))
        return ordem != QPartialOrdering::Greater;
    if (operador == QLatin1String(">="))
        return ordem != QPartialOrdering::Less;
    return false;
}

// Walks the tree depth first, skipping the right child when the left one settles the result.
// Results are plain true or false, so NOT over a comparison with a null field gives true.
bool AvaliaNo(const No& no)
{
    switch (no.tipo) {
    case No::Tipo::Ou:
        return AvaliaNo(*no.esquerda) || AvaliaNo(*no.direita);
    case No::Tipo::E:
        return AvaliaNo(*no.esquerda) && AvaliaNo(*no.direita);
    case No::Tipo::Nao:
        return !AvaliaNo(*no.esquerda);
    case No::Tipo::EhNulo:
        return no.campoA ? no.campoA->EhNulo() : no.literalA.isNull();
    case No::Tipo::NaoEhNulo:
        return no.campoA ? !no.campoA->EhNulo() : !no.literalA.isNull();
    case No::Tipo::Comparacao:
        return Compara(no.campoA ? no.campoA->Valor() : no.literalA, no.campoB ? no.campoB->Valor() : no.literalB,
                       no.operador, no.prefixo);
    }
    return false;
}

} // namespace

// Parsing throws on bad text, so a constructed filter has a root and Avalia need not test for one.
FiltroTexto::FiltroTexto(const QString& texto, const ConjuntoDados& conjunto)
    : m_raiz(Analisador(texto, conjunto).Analisa())
{
}

// Defined here because the unique_ptr in the header needs the complete No to delete it.
FiltroTexto::~FiltroTexto() = default;

bool FiltroTexto::Avalia() const
{
    return AvaliaNo(*m_raiz);
}

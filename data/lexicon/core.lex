# Core lexicon of the system dictionary: the function words, irregular forms and common words
# that the grammar relies on, with their Japanese. The compiler adds WordNet's and edict's words.
#
# One reading (fine part of speech) a line:
#   headword | grammar code | grammar strings | translations
# grammar code: a name of data/lexical/grammar_code_names.txt.
# grammar strings: up to three, separated by commas; may be empty. The first may be a preset
#   that stands for the strings of its kind, as the generic-entry templates shape them; strings
#   written after it replace its second and third:
#     noun (countable, with its plural class) noun.mass noun.plural name
#     verb (base) verb.pres (present, not third singular) verb.3sg verb.past (past only)
#     verb.pastppl (past and participle) verb.ppl (participle only) verb.ger (-ing form)
#     adj adj.cmp adj.sup adv
#   A capitalised headword with the "name" preset is a person's name: an entry of its own spelling
#   (proper noun, classed as a person) that leaves the lower-case word alone ("Ken" beside "ken").
#   "name.place", "name.organization" and "name.product" class the name as a place, a company or
#   body, or a product. Names of companies, products, places and persons are in names.lex. A
#   name's translation "=/n" keeps it as written in English ("Python"), as Japanese text does.
#   "verb, up" is a particle verb with its particle as second string. Pronouns spell out their
#   noun strings (number, nominative and accusative in places 1-6); a form only ever a subject
#   ("he", "we") has I (common gender and the spare bit) in place 4, the mark that the grammar's
#   object conditions forbid.
# translations: Japanese/marker items separated by ";" in the order they are offered; the marker
#   is an edict part-of-speech marker of japanese_classes.map (n, v1, v5k, adj-i, adj-na, adv,
#   prt, conj ...) that says how the word is stored and inflected. Or "<base": the reading is a
#   form (CF) of the base headword's reading with the same grammar code and shares its
#   translations. Every other reading needs a translation.
#   Verbs and adjectives get their regular and WordNet-listed forms from the compiler; CF lines
#   here give the forms that must carry their own strings.
# The grammatical-form words of the dictionary are the headwords with a reading whose code begins
#   with CONJ, PREP or ART; "and", "of" and "to" keep their own codes and have such a reading too.
# "@cannot-end" lines list headwords after whose period the sentence goes on ("Mr. Smith"); every
#   reading of them carries fine-POS flag 6. They must have readings from this file or WordNet.
# "@no-reading KIND" lines list headwords that get no reading of that kind (noun, verb, adj, adv)
#   from WordNet and edict: senses too rare to compete with the word's own ("in" as an adjective).
#   A headword of several words is written with "_" for its spaces ("come_with").

# Final punctuation: the sentence rules end a clause with one of them.
.          | PRD   |  | 。/exp
?          | QMARK |  | ？/exp
!          | EXMRK |  | ！/exp
# Parentheses and the semicolon: an aside in parentheses keeps them (（）); a semicolon joins two
# clauses as a comma does.
(          | OPENPAREN  |  | （/exp
)          | CLOSEPAREN |  | ）/exp
;          | SEMICOLON  |  | 、/exp
# The colon before what a statement names, lists or explains ("two hobbies: reading and
# cooking"): written as it came (：).
:          | COLON      |  | ：/exp
# The dollar sign before an amount ("$10"): the grammar puts ドル after the number. So do the other
# currency signs, before or after the amount ("£550", "3€", "¥500"), and the currency codes that
# look-up reads those signs as ("EUR 30", "30 USD").
$          | DOLLAR     |  | ドル/n
EUR        | DOLLAR     |  | ユーロ/n
JPY        | DOLLAR     |  | 円/n
USD        | DOLLAR     |  | ドル/n
GBP        | DOLLAR     |  | ポンド/n
# The hyphen inside a word ("8-bit", "command-line"): the grammar joins the parts.
-          | HYPHEN     |  | ‐/exp

# Articles and determiners
the        | ART   | 1C | その/adj-pn
a          | ART   | 0S | ある/adj-pn
an         | ART   | 0S | ある/adj-pn
this       | DET   | S | この/adj-pn
this       | PRN   | S | これ/pn
that       | DET   | S | あの/adj-pn; その/adj-pn
that       | PRN   | S | それ/pn; あれ/pn
that       | CONJthat |  | ということ/exp
that       | RelPron |  | ところの/exp
these      | DET   | P | これらの/adj-pn
these      | PRN   | P | これら/pn
those      | DET   | P | それらの/adj-pn; あれらの/adj-pn
those      | PRN   | P | それら/pn; あれら/pn
some       | DET   | C | いくつかの/adj-pn; 何か/pn
some       | PRN2  | P | 一部の人たち/pn; いくつか/pn
any        | DET   | C | どんな/adj-pn; 何か/pn
each       | DET   | S | それぞれの/adj-pn; 各/pn
every      | DET   | S | すべての/adj-pn; 毎/pn
either     | DET   | S | どちらかの/adj-pn
neither    | DET   | S | どちらも/adv
no         | NEG-DET | C | 何も/adv
no         | YES   |  | いいえ/int
yes        | YES   |  | はい/int
all        | ALL   | P | すべて/n; 全部/n
both       | BOTH  | P | 両方/n
another    | another | S | もう一つの/adj-pn; 別の/adj-pn
others     | PRN   | P | 他の人たち/pn; 他の物/pn
each other | PRN  | P | お互い/pn
one another | PRN | P | お互い/pn
off        | PREP  | off | から/prt
off        | ADV   | adv | 離れて/adv
other      | ADJ   | adj | 他の/adj-pn; 別の/adj-pn
such       | DET   | C | そのような/adj-pn
many       | many  | P | 多くの/adj-pn; たくさん/adv
much       | Much  | S | たくさん/adv; 多くの/adj-pn
more       | more  |  | もっと/adv
most       | most  |  | 最も/adv; ほとんど/n
few        | few   | P | 少数の/adj-pn; ほとんどない/exp
fewer      | few   | P | <few
less       | less  |  | より少なく/adv
enough     | ENOUGH |  | 十分/adj-na
very       | very  |  | とても/adv; 非常に/adv
too        | Too   |  | あまりに/adv; も/prt
so         | SO    |  | とても/adv; そう/adv
so         | CONJso |  | だから/conj
not        | Not   |  | ない/adj-i
n't        | Not   |  | ない/adj-i
never      | NEG-ADVnever |  | 決して/adv
never      | ADV   | adv | 決して/adv
# Personal pronouns. "I" is singular but takes the verb forms of the plural ("I see"), so its
# number is any; the possessive determiners are NPPOS1 readings too, whose particle "no" the
# transfer rules add.
i          | PRN   | CSSI1001110U0__ | 私/pn; 僕/pn
me         | PRN   | SSSC0101110U0__ | <i
my         | PRN   | S | 私の/adj-pn
mine       | PRN   | S | 私のもの/pn
myself     | PRN   | S | 私自身/pn; 自分/pn
you        | PRN   | CCCC1101110U0__ | あなた/pn; 君/pn
your       | PRN   | C | あなたの/adj-pn
yours      | PRN   | C | あなたのもの/pn
yourself   | PRN   | S | あなた自身/pn; 自分/pn
yourselves | PRN   | P | あなたたち自身/pn
he         | PRN   | SSSI1001110U0__ | 彼/pn
him        | PRN   | SSSC0101110U0__ | <he
his        | PRN   | S | 彼の/adj-pn; 彼のもの/pn
himself    | PRN   | S | 彼自身/pn; 自分/pn
she        | PRN   | SSSI1001110U0__ | 彼女/pn
her        | PRN   | SSSC0101110U0__ | <she
hers       | PRN   | S | 彼女のもの/pn
herself    | PRN   | S | 彼女自身/pn; 自分/pn
it         | it    | SSSC1101110U0__ | それ/pn
its        | PRN   | S | その/adj-pn
itself     | PRN   | S | それ自体/pn
we         | PRN   | PPPI1000120U0__ | 私たち/pn; 我々/pn
us         | PRN   | PPPC0100120U0__ | <we
our        | PRN   | P | 私たちの/adj-pn
ours       | PRN   | P | 私たちのもの/pn
ourselves  | PRN   | P | 私たち自身/pn
they       | PRN   | PPPI1000120U0__ | 彼ら/pn
them       | PRN   | PPPC0100120U0__ | <they
their      | PRN   | P | 彼らの/adj-pn
theirs     | PRN   | P | 彼らのもの/pn
my         | NPPOS1 |  | 私/pn
your       | NPPOS1 |  | あなた/pn
his        | NPPOS1 |  | 彼/pn
her        | NPPOS1 |  | 彼女/pn
its        | NPPOS1 |  | それ/pn
our        | NPPOS1 |  | 私たち/pn
their      | NPPOS1 |  | 彼ら/pn
themselves | PRN   | P | 彼ら自身/pn
one        | PRN   | S | 人/n
someone    | PRN   | S | 誰か/pn
somebody   | PRN   | S | 誰か/pn
something  | PRN   | S | 何か/pn
anyone     | PRN   | S | 誰か/pn; 誰でも/pn
anybody    | PRN   | S | 誰か/pn; 誰でも/pn
anything   | PRN   | S | 何か/pn; 何でも/pn
everyone   | PRN   | S | 皆/pn; 誰でも/pn
everybody  | PRN   | S | 皆/pn
everything | PRN   | S | すべて/n; 何でも/pn
nobody     | NEG-PRN | S | 誰も/pn
no one     | NEG-PRN | S | 誰も/pn
nothing    | NEG-PRN | S | 何も/pn
none       | NEG-PRN | C | 誰も/pn; 何も/pn
# Question words and relative pronouns
what       | WHQ   | C | 何/pn
who        | WHQ   | C | 誰/pn
whom       | WHQ   | C | <who
whose      | WHOSE |  | 誰の/adj-pn
which      | which |  | どれ/pn; どちら/pn
where      | Nwhere |  | どこ/pn
when       | Nwhen |  | いつ/pn
when       | CONJwhen |  | とき/n
why        | WHY   |  | なぜ/adv
how        | HOWADV |  | どのように/adv; どう/adv
whether    | whether |  | かどうか/exp
if         | if    |  | もし/adv
# Asides between commas that grant a doubt ("few, if any, errors", "rarely, if ever", "if anything,
# a little taller"): たとえあっても, or むしろ for "if anything".
if any     | INTERJ4 |  | たとえあっても/exp
if ever    | INTERJ4 |  | たとえあっても/exp
if anything | INTERJ4 |  | むしろ/exp
# "If so" and "if not" before a clause stand for the condition just said or its opposite
# ("If so, call us": そうなら、…; "If not, try again": そうでなければ、…).
if so      | ADV   | adv | そうなら/adv
if not     | ADV   | adv | そうでなければ/adv
# Prepositions (Japanese particles and postpositions)
of         | OF    | of | の/prt
of         | PREP  | of | の/prt
to         | TO    |  | に/prt; へ/prt
# "in order to" and "so as to" are the "to" of purpose; "in order not" and "so as not" are the
# "not" of a purpose not to be met ("so as not to wake the baby").
in order to | TO   |  | に/prt
so as to   | TO    |  | に/prt
in order not | Not |  | ない/adj-i
so as not  | Not   |  | ない/adj-i
to         | PREP  | to | に/prt; へ/prt
in         | PREP  | in | で/prt; に/prt; の中に/exp
on         | PREP  | on | の上に/exp; に/prt
# Prepositions of several words: the noun phrase before them in Japanese (雪のために).
because of | PREP  | because of | のために/exp
instead of | PREP  | instead of | の代わりに/exp
in front of | PREP | in front of | の前に/exp
all over | PREP  | all over | 中に/exp
thanks to  | PREP  | thanks to | のおかげで/exp
according to | PREP | according to | によると/exp
in spite of | PREP | in spite of | にもかかわらず/exp
due to     | PREP  | due to | のために/exp
such as    | PREP  | such as | のような/exp
apart from | PREP  | apart from | を除いて/exp
as for     | PREP  | as for | については/exp
in addition to | PREP | in addition to | に加えて/exp
next to    | PREP  | next to | の隣に/exp
in case of | PREP  | in case of | の場合は/exp
regardless of | PREP | regardless of | にかかわらず/exp
# The subject a notice or a letter speaks of ("Regarding the meeting, ...", "questions concerning
# the contract"): について, as "about" has it.
regarding  | PREP  | about | について/exp
concerning | PREP  | about | について/exp
with regard to | PREP | about | について/exp
# "Given" before a noun phrase is what is taken into account ("Given the time, …": 時間を考えると).
given      | PREP  | given | を考えると/exp
along with | PREP  | along with | と一緒に/exp
on behalf of | PREP | on behalf of | を代表して/exp
except for | PREP  | except for | を除いて/exp
at         | PREP  | at | で/prt; に/prt
for        | PREP  | for | のために/exp; に/prt
with       | PREP  | with | と/prt; で/prt
from       | PREP  | from | から/prt
by         | BY    | by | によって/exp; で/prt
about      | PREP  | about | について/exp; 約/pref
about      | ABOUT |  | 約/pref
into       | PREP  | into | の中へ/exp; に/prt
onto       | PREP  | on | の上へ/exp
upon       | PREP  | upon | の上に/exp
over       | PREP  | over | の上に/exp; を越えて/exp
under      | PREP  | under | の下に/exp
above      | PREP  | above | の上に/exp
below      | PREP  | below | の下に/exp
between    | PREP  | between | の間に/exp
among      | PREP  | among | の中で/exp
through    | PREP  | through | を通して/exp
during     | PREP  | during | の間/exp
before     | PREP  | before | の前に/exp
before     | CONJbefore |  | 前に/adv
after      | PREP  | after | の後で/exp
after      | CONJafter |  | 後で/adv
since      | PREP  | since | 以来/n
until      | CONJuntil |  | まで/prt
till       | CONJuntil |  | まで/prt
against    | PREP  | against | に反対して/exp; に対して/exp
without    | PREP  | without | なしで/exp
within     | PREP  | in | 以内に/exp
toward     | PREP  | toward | の方へ/exp
towards    | PREP  | toward | の方へ/exp
beside     | PREP  | near | のそばに/exp
near       | PREP  | near | の近くに/exp
behind     | PREP  | behind | の後ろに/exp
across     | PREP  | over | を横切って/exp
along      | PREP  | over | に沿って/exp
around     | PREP  | about | の周りに/exp
around     | ADV   | adv | 周りに/adv; あちこち/adv
like       | PREP  | like | のような/exp; のように/exp
as         | AS    |  | として/exp; ように/exp
as         | CONJas |  | ので/conj
than       | THAN  |  | より/prt
per        | PREP  | per | につき/exp
# Conjunctions
and        | and   |  | と/prt; そして/conj
and        | CONJ  |  | そして/conj; と/prt
or         | OR    |  | または/conj; か/prt
but        | BUT   |  | しかし/conj; でも/conj
yet        | BUT   |  | しかし/conj
nor        | NOR   |  | も/prt
# "neither X nor Y", "not only X but also Y" around two noun phrases: each with も, the first
# "not only" with だけでなく (XもYも, XだけでなくYも); the transfer rules negate the verb after
# "neither … nor".
neither    | NEITHER |  | も/prt
not only   | NOTONLY |  | だけでなく/exp
but also   | 5NOTONLY |  | も/prt
because    | CONJ  |  | なぜなら/conj; ので/conj
although   | CONJ  |  | けれども/conj
though     | CONJ  |  | けれども/conj
while      | CONJ  |  | 間に/exp; 一方/conj
unless     | CONJ  |  | でなければ/exp
# Before a bare participle or adjective ("though tired", "unless asked"): words of their own.
though     | THOUGH |  | けれども/conj
although   | THOUGH |  | けれども/conj
unless     | IFNOT |  | でなければ/exp
since      | CONJ  |  | ので/conj
so that    | CONJ  |  | ように/exp
now that   | CONJ  |  | のだから/exp
even though | CONJ  |  | のに/exp
lest       | CONJ  |  | ないように/exp
however    | HOWEVER |  | しかし/conj
therefore  | ADV   | adv | だから/conj; したがって/conj
also       | ADV   | adv | また/adv; も/prt
else       | ADV   | adv | 他に/adv; ほか/n
only       | ADV   | adv | だけ/prt; ただ/adv
only       | ONLY  |  | 初めて/adv
even       | ADV   | adv | さえ/prt; でも/prt
just       | ADV   | adv | ちょうど/adv; ただ/adv
still      | ADV   | adv | まだ/adv
already    | ADV   | adv | すでに/adv; もう/adv
yet        | ADV   | adv | まだ/adv
next door  | ADV   | adv | 隣に/adv
again      | ADV   | adv | また/adv; 再び/adv
here       | HERE  |  | ここ/pn
there      | THERE |  | そこ/pn
# "Below" before "is" points at what follows in a text, as "here" does at a place ("Below is a
# list": 以下にリストがある).
below      | HERE  |  | 以下/n
# "below" and "above" after a noun phrase: what lies under or over it ("the room below", "the sky
# above": 下の部屋, 上の空), or another part of a text, where the transfer rules make a part of a
# text 以下の or 上記の ("the form below": 以下の用紙).
below      | POSTadj |  | 下の/adj-pn
above      | POSTadj |  | 上の/adj-pn
there      | ADV   | adv | そこに/adv
now        | ADV   | adv | 今/n
then       | ADV   | adv | その時/n; それから/conj
today      | N     | noun | 今日/n
tomorrow   | N     | noun | 明日/n
yesterday  | N     | noun | 昨日/n
please     | please |  | どうぞ/adv; ください/exp
oh         | INTERJ |  | ああ/int
hello      | INTERJ |  | こんにちは/int
# Interjections that open a clause ("Hey, ...", "Oops, ...", "Yeah, ..."), a comma after them.
hi         | INTERJ |  | やあ/int
hey        | INTERJ |  | ねえ/int
wow        | INTERJ |  | わあ/int
oops       | INTERJ |  | おっと/int
hmm        | INTERJ |  | うーん/int
ah         | INTERJ |  | ああ/int
alas       | INTERJ |  | ああ/int
ok         | INTERJ |  | いいよ/int
okay       | INTERJ |  | いいよ/int
ouch       | INTERJ |  | 痛い/int
yeah       | INTERJ |  | うん/int
yep        | INTERJ |  | うん/int
nope       | INTERJ |  | いや/int
sorry      | INTERJ |  | すみません/int
oh dear    | INTERJ |  | おやおや/int
shh        | INTERJ |  | しーっ/int
shhh       | INTERJ |  | しーっ/int
um         | INTERJ |  | えーと/int
er         | INTERJ |  | えーと/int
phew       | INTERJ |  | ふう/int
gee        | INTERJ |  | へえ/int
huh        | INTERJ |  | えっ/int
hooray     | INTERJ |  | 万歳/int
bye        | INTERJ |  | じゃあね/int
well done  | INTERJ |  | よくやった/exp
# be, have, do and the modals
be         | BE    | verb | である/cop; いる/v1; ある/v5r-i
am         | BE    | verb.3sg | <be
is         | BE    | verb.3sg | <be
are        | BE    | verb.pres | <be
was        | BE    | verb.past | <be
were       | BE    | verb.past | <be
been       | BE    | verb.ppl | <be
being      | BE    | verb.ger | <be
have       | HAVE  | verb | 持つ/v5t; ある/v5r-i
has        | HAVE  | verb.3sg | <have
had        | HAVE  | verb.pastppl | <have
having     | HAVE  | verb.ger | <have
do         | VT01  | verb | する/vs-i
does       | VT01  | verb.3sg | <do
did        | VT01  | verb.pastppl | <do
done       | VT01  | verb.ppl | <do
doing      | VT01  | verb.ger | <do
do         | AUX   | P1 | する/vs-i
does       | AUX   | S1 | する/vs-i
did        | AUX   | C2 | する/vs-i
will       | AUX   | C1 | だろう/exp
would      | AUX   | C1 | だろう/exp
shall      | AUX   | C1 | しよう/exp
should     | AUX   | C | べき/adj-pn
should     | AUXSHOULD | C | 万一/adv
can        | AUXCAN | C1 | できる/v1
could      | AUXCAN | C2 | できた/exp
may        | AUXMAY |  | かもしれない/exp
might      | AUXMAY |  | かもしれない/exp
must       | AUXMUST |  | ねばならない/exp
# "have got to" is "have to" of speech, obligation as "must" ("I've got to go": 行かなければならない).
have got to | AUXMUST |  | ねばならない/exp
has got to | AUXMUST |  | ねばならない/exp
've got to | AUXMUST |  | ねばならない/exp
need       | AUX   | C1 | 必要がある/exp
ought      | AUX   | C | べき/adj-pn
# Contractions and clitics
's         | BE    | verb.3sg | <be
'm         | BE    | verb.3sg | <be
're        | BE    | verb.pres | <be
've        | HAVE  | verb.pres | <have
'd         | AUX   |  | だろう/exp
'll        | AUX   | C1 | だろう/exp
that's     | BE    | verb.3sg | <be
there's    | BE    | verb.3sg | <be
here's     | BE    | verb.3sg | <be
what's     | BE    | verb.3sg | <be
how's      | BE    | verb.3sg | <be
let's      | LetUs |  | しよう/exp
don't      | AUX   | P1 | ない/adj-i
doesn't    | AUX   | S1 | ない/adj-i
didn't     | AUX   | C2 | ない/adj-i
isn't      | BE    | verb.3sg | <be
aren't     | BE    | verb.pres | <be
wasn't     | BE    | verb.pastppl | <be
weren't    | BE    | verb.pastppl | <be
haven't    | HAVE  | verb.pres | <have
hasn't     | HAVE  | verb.3sg | <have
hadn't     | HAVE  | verb.pastppl | <have
can't      | AUXCAN | C1 | できない/adj-i
cannot     | AUXCAN | C1 | できない/adj-i
couldn't   | AUXCAN | C2 | できない/adj-i
won't      | AUX   | C1 | ないだろう/exp
wouldn't   | AUX   | C1 | ないだろう/exp
shouldn't  | AUX   | C | べきでない/exp
mustn't    | AUXMUST |  | てはいけない/exp
needn't    | AUX   |  | 必要はない/exp
# Numbers
zero       | NUMBER |  | ゼロ/n; 零/n
one        | NUMBER | S | 一/num; 一つ/n
two        | NUMBER | P | 二/num; 二つ/n
three      | NUMBER | P | 三/num; 三つ/n
four       | NUMBER | P | 四/num; 四つ/n
five       | NUMBER | P | 五/num; 五つ/n
six        | NUMBER | P | 六/num; 六つ/n
seven      | NUMBER | P | 七/num; 七つ/n
eight      | NUMBER | P | 八/num; 八つ/n
nine       | NUMBER | P | 九/num; 九つ/n
ten        | NUMBER | P | 十/num
eleven     | NUMBER | P | 十一/num
twelve     | NUMBER | P | 十二/num
twenty     | NUMBER | P | 二十/num
thirty     | NUMBER | P | 三十/num
forty      | NUMBER | P | 四十/num
fifty      | NUMBER | P | 五十/num
hundred    | NUMBER | P | 百/num
thousand   | NUMBER | P | 千/num
million    | NUMBER | P | 百万/num
billion    | NUMBER | P | 十億/num
trillion   | NUMBER | P | 一兆/num
# The numbers of two words joined by a hyphen ("forty-two").
twenty-one | NUMBER | P | 二十一/num
twenty-two | NUMBER | P | 二十二/num
twenty-three | NUMBER | P | 二十三/num
twenty-four | NUMBER | P | 二十四/num
twenty-five | NUMBER | P | 二十五/num
twenty-six | NUMBER | P | 二十六/num
twenty-seven | NUMBER | P | 二十七/num
twenty-eight | NUMBER | P | 二十八/num
twenty-nine | NUMBER | P | 二十九/num
thirty-one | NUMBER | P | 三十一/num
thirty-two | NUMBER | P | 三十二/num
thirty-three | NUMBER | P | 三十三/num
thirty-four | NUMBER | P | 三十四/num
thirty-five | NUMBER | P | 三十五/num
thirty-six | NUMBER | P | 三十六/num
thirty-seven | NUMBER | P | 三十七/num
thirty-eight | NUMBER | P | 三十八/num
thirty-nine | NUMBER | P | 三十九/num
forty-one  | NUMBER | P | 四十一/num
forty-two  | NUMBER | P | 四十二/num
forty-three | NUMBER | P | 四十三/num
forty-four | NUMBER | P | 四十四/num
forty-five | NUMBER | P | 四十五/num
forty-six  | NUMBER | P | 四十六/num
forty-seven | NUMBER | P | 四十七/num
forty-eight | NUMBER | P | 四十八/num
forty-nine | NUMBER | P | 四十九/num
fifty-one  | NUMBER | P | 五十一/num
fifty-two  | NUMBER | P | 五十二/num
fifty-three | NUMBER | P | 五十三/num
fifty-four | NUMBER | P | 五十四/num
fifty-five | NUMBER | P | 五十五/num
fifty-six  | NUMBER | P | 五十六/num
fifty-seven | NUMBER | P | 五十七/num
fifty-eight | NUMBER | P | 五十八/num
fifty-nine | NUMBER | P | 五十九/num
sixty-one  | NUMBER | P | 六十一/num
sixty-two  | NUMBER | P | 六十二/num
sixty-three | NUMBER | P | 六十三/num
sixty-four | NUMBER | P | 六十四/num
sixty-five | NUMBER | P | 六十五/num
sixty-six  | NUMBER | P | 六十六/num
sixty-seven | NUMBER | P | 六十七/num
sixty-eight | NUMBER | P | 六十八/num
sixty-nine | NUMBER | P | 六十九/num
seventy-one | NUMBER | P | 七十一/num
seventy-two | NUMBER | P | 七十二/num
seventy-three | NUMBER | P | 七十三/num
seventy-four | NUMBER | P | 七十四/num
seventy-five | NUMBER | P | 七十五/num
seventy-six | NUMBER | P | 七十六/num
seventy-seven | NUMBER | P | 七十七/num
seventy-eight | NUMBER | P | 七十八/num
seventy-nine | NUMBER | P | 七十九/num
eighty-one | NUMBER | P | 八十一/num
eighty-two | NUMBER | P | 八十二/num
eighty-three | NUMBER | P | 八十三/num
eighty-four | NUMBER | P | 八十四/num
eighty-five | NUMBER | P | 八十五/num
eighty-six | NUMBER | P | 八十六/num
eighty-seven | NUMBER | P | 八十七/num
eighty-eight | NUMBER | P | 八十八/num
eighty-nine | NUMBER | P | 八十九/num
ninety-one | NUMBER | P | 九十一/num
ninety-two | NUMBER | P | 九十二/num
ninety-three | NUMBER | P | 九十三/num
ninety-four | NUMBER | P | 九十四/num
ninety-five | NUMBER | P | 九十五/num
ninety-six | NUMBER | P | 九十六/num
ninety-seven | NUMBER | P | 九十七/num
ninety-eight | NUMBER | P | 九十八/num
ninety-nine | NUMBER | P | 九十九/num
first      | ORDINAL |  | 最初の/adj-pn; 第一/n
second     | ORDINAL |  | 二番目の/adj-pn
third      | ORDINAL |  | 三番目の/adj-pn
last       | ADJ   | adj | 最後の/adj-pn
last       | VI01  | verb | 続く/v5k; 持つ/v5t
# Common irregular verbs (their other forms come from WordNet's exception lists)
go         | VI01  | verb | 行く/v5k-s
went       | VI01  | verb.past | <go
gone       | VI01  | verb.ppl | <go
come       | VI01  | verb | 来る/vk
came       | VI01  | verb.past | <come
get        | VT01  | verb | 得る/v1; 手に入れる/v1
got        | VT01  | verb.pastppl | <get
make       | VT01  | verb | 作る/v5r
made       | VT01  | verb.pastppl | <make
take       | VT01  | verb | 取る/v5r; 連れて行く/v5k-s
took       | VT01  | verb.past | <take
taken      | VT01  | verb.ppl | <take
give       | VT01  | verb | 与える/v1; あげる/v1
gave       | VT01  | verb.past | <give
given      | VT01  | verb.ppl | <give
see        | VT01  | verb | 見る/v1; 会う/v5u
saw        | VT01  | verb.past | <see
seen       | VT01  | verb.ppl | <see
say        | VT01  | verb | 言う/v5u
said       | VT01  | verb.pastppl | <say
tell       | VT01  | verb | 言う/v5u; 伝える/v1; 話す/v5s
told       | VT01  | verb.pastppl | <tell
know       | VT01  | verb | 知る/v5r
knew       | VT01  | verb.past | <know
known      | VT01  | verb.ppl | <know
think      | VT01  | verb | 思う/v5u; 考える/v1
thought    | VT01  | verb.pastppl | <think
eat        | VT01  | verb | 食べる/v1
ate        | VT01  | verb.past | <eat
eaten      | VT01  | verb.ppl | <eat
write      | VT01  | verb | 書く/v5k
wrote      | VT01  | verb.past | <write
written    | VT01  | verb.ppl | <write
read       | VT01  | verb | 読む/v5m
buy        | VT01  | verb | 買う/v5u
bought     | VT01  | verb.pastppl | <buy
leave      | VT01  | verb | 去る/v5r; 残す/v5s
left       | VT01  | verb.pastppl | <leave
find       | VT01  | verb | 見つける/v1
found      | VT01  | verb.pastppl | <find
feel       | VT01  | verb | 感じる/v1
feel       | VI01  | verb | 感じる/v1
felt       | VT01  | verb.pastppl | <feel
become     | VI01  | verb | なる/v5r
became     | VI01  | verb.past | <become
begin      | VT01  | verb | 始める/v1
began      | VT01  | verb.past | <begin
begun      | VT01  | verb.ppl | <begin
run        | VI01  | verb | 走る/v5r
ran        | VI01  | verb.past | <run
run        | VT01  | verb | 実行する/vs-i; 経営する/vs-i
ran        | VT01  | verb.past | <run
speak      | VT01  | verb | 話す/v5s
spoke      | VT01  | verb.past | <speak
spoken     | VT01  | verb.ppl | <speak
stand      | VI01  | verb | 立つ/v5t
stand      | VT01  | verb | 我慢する/vs-i; 耐える/v1
stood      | VI01  | verb.pastppl | <stand
sit        | VI01  | verb | 座る/v5r
sat        | VI01  | verb.pastppl | <sit
sleep      | VI01  | verb | 眠る/v5r; 寝る/v1
slept      | VI01  | verb.pastppl | <sleep
# Common words the grammar tests rely on
want       | VT01  | verb | 欲しい/adj-i; 望む/v5m
like       | VT01  | verb | 好む/v5m
help       | VT01  | verb | 助ける/v1; 手伝う/v5u
wait       | VI01  | verb | 待つ/v5t
study      | VT01  | verb | 勉強/vs; 研究/vs
good       | ADJ   | adj | 良い/adj-i; いい/adj-i
bad        | ADJ   | adj | 悪い/adj-i
big        | ADJ   | adj | 大きい/adj-i
small      | ADJ   | adj | 小さい/adj-i
new        | ADJ   | adj | 新しい/adj-i
old        | ADJ   | adj | 古い/adj-i; 年をとった/exp
beautiful  | ADJ   | adj | 美しい/adj-i; きれい/adj-na
quiet      | ADJ   | adj | 静か/adj-na
well       | ADV   | adv | よく/adv; 上手に/adv
better     | ADJ   | adj.cmp | <good
best       | ADJ   | adj.sup | <good

# Common verbs
walk       | VI01  | verb | 歩く/v5k
look       | VI01  | verb | 見る/v1
seem       | VI01  | verb | 見える/v1; 思われる/v1
check      | VT01  | verb | 確認する/vs-i; 調べる/v1
check      | N     | noun | 小切手/n; 勘定/n; 点検/n
stop       | VT01  | verb | 止める/v1; やめる/v1
stop       | VI01  | verb | 止まる/v5r
ask        | VT01  | verb | 尋ねる/v1; 頼む/v5m
happen     | VI01  | verb | 起こる/v5r
# "chance" as a verb is happening by chance ("She chanced to meet him": 偶然会った, the rule of
# "happen to"); what one chances upon is found by chance.
chance     | VI01  | verb | 起こる/v5r
chance upon | VT07 | verb, upon | 偶然見つける/v1; 偶然出会う/v5u
chance on  | VT07  | verb, on | 偶然見つける/v1; 偶然出会う/v5u
call       | VT01  | verb | 呼ぶ/v5b; 電話する/vs-i
work       | VI01  | verb | 働く/v5k
live       | VI01  | verb | 住む/v5m; 生きる/v1
play       | VI01  | verb | 遊ぶ/v5b
play       | VT01  | verb | する/vs-i; 演奏する/vs-i
use        | VT01  | verb | 使う/v5u; 利用する/vs-i
try        | VT01  | verb | 試す/v5s; 努力する/vs-i
keep       | VT01  | verb | 保つ/v5t; 続ける/v1
put        | VT01  | verb | 置く/v5k
bring      | VT01  | verb | 持って来る/vk
show       | VT01  | verb | 見せる/v1; 示す/v5s
hear       | VT01  | verb | 聞く/v5k
listen     | VI01  | verb | 聞く/v5k
meet       | VT01  | verb | 会う/v5u
meet       | VI01  | verb | 会う/v5u
pay        | VT01  | verb | 払う/v5u
open       | VT01  | verb | 開ける/v1
close      | VT01  | verb | 閉める/v1
turn       | VI01  | verb | 曲がる/v5r; 回る/v5r
move       | VI01  | verb | 動く/v5k; 引っ越す/v5s
believe    | VT01  | verb | 信じる/v1
hold       | VT01  | verb | 持つ/v5t
send       | VT01  | verb | 送る/v5r
learn      | VT01  | verb | 学ぶ/v5b; 習う/v5u
understand | VT01  | verb | 理解する/vs-i; 分かる/v5r
remember   | VT01  | verb | 覚える/v1; 思い出す/v5s
forget     | VT01  | verb | 忘れる/v1
love       | VT01  | verb | 愛する/vs-s5
hope       | VT01  | verb | 望む/v5m; 期待する/vs-i
start      | VT01  | verb | 始める/v1
start      | VI01  | verb | 始まる/v5r
finish     | VT01  | verb | 終える/v1
win        | VT01  | verb | 勝つ/v5t
lose       | VT01  | verb | 失う/v5u; 負ける/v1
decide     | VT01  | verb | 決める/v1; 決心する/vs-i
change     | VT01  | verb | 変える/v1
change     | VI01  | verb | 変わる/v5r
arrive     | VI01  | verb | 着く/v5k; 到着する/vs-i
return     | VI01  | verb | 帰る/v5r; 戻る/v5r
# "return" with an object gives the thing back ("returned the key": 鍵を返した).
return     | VT01  | verb | 返す/v5s
travel     | VI01  | verb | 旅行する/vs-i
swim       | VI01  | verb | 泳ぐ/v5g
fly        | VI01  | verb | 飛ぶ/v5b
sing       | VT01  | verb | 歌う/v5u
dance      | VI01  | verb | 踊る/v5r
drink      | VT01  | verb | 飲む/v5m
cook       | VT01  | verb | 料理する/vs-i
clean      | VT01  | verb | 掃除する/vs-i
wash       | VT01  | verb | 洗う/v5u
drive      | VT01  | verb | 運転する/vs-i
ride       | VT01  | verb | 乗る/v5r
sell       | VT01  | verb | 売る/v5r
teach      | VT01  | verb | 教える/v1
explain    | VT01  | verb | 説明する/vs-i
answer     | VT01  | verb | 答える/v1
agree      | VI01  | verb | 同意する/vs-i
visit      | VT01  | verb | 訪ねる/v1; 訪問する/vs-i
enjoy      | VT01  | verb | 楽しむ/v5m
die        | VI01  | verb | 死ぬ/v5n
cry        | VI01  | verb | 泣く/v5k
laugh      | VI01  | verb | 笑う/v5u
smile      | VI01  | verb | 微笑む/v5m
fall       | VI01  | verb | 落ちる/v1; 倒れる/v1
wear       | VT01  | verb | 着る/v1
carry      | VT01  | verb | 運ぶ/v5b
catch      | VT01  | verb | 捕まえる/v1
build      | VT01  | verb | 建てる/v1
break      | VT01  | verb | 壊す/v5s
cut        | VT01  | verb | 切る/v5r
draw       | VT01  | verb | 描く/v5k
choose     | VT01  | verb | 選ぶ/v5b
borrow     | VT01  | verb | 借りる/v1
lend       | VT01  | verb | 貸す/v5s
spend      | VT01  | verb | 過ごす/v5s; 使う/v5u
talk       | VI01  | verb | 話す/v5s
grow       | VI01  | verb | 育つ/v5t; 成長する/vs-i
grow       | VT01  | verb | 育てる/v1; 栽培する/vs-i
# Particle and prepositional verbs: the particle is their second string
look at    | VT07  | verb, at | 見る/v1
look for   | VT07  | verb, for | 探す/v5s
look after | VT07  | verb, after | 世話をする/vs-i
wait for   | VT07  | verb, for | 待つ/v5t
listen to  | VT07  | verb, to | 聞く/v5k
belong to  | VT07  | verb, to | 属する/vs-s5
give up    | VT07  | verb, up | 諦める/v1; やめる/v1
call it a day | VI01 | verb | 切り上げる/v1
major in   | VT07  | verb, in | 専攻する/vs-i
keep in touch | VI01 | verb | 連絡を取り合う/v5u
find out   | VT07  | verb, out | 見つけ出す/v5s; 知る/v5r
pick up    | VT07  | verb, up | 拾う/v5u
put on     | VT07  | verb, on | 着る/v1
take off   | VT07  | verb, off | 脱ぐ/v5g
turn on    | VT07  | verb, on | つける/v1
turn off   | VT07  | verb, off | 消す/v5s
get up     | VI03  | verb, up | 起きる/v1
go out     | VI03  | verb, out | 出かける/v1
come back  | VI03  | verb, back | 戻る/v5r; 帰って来る/vk
sit down   | VI03  | verb, down | 座る/v5r
stand up   | VI03  | verb, up | 立ち上がる/v5r
wake up    | VI03  | verb, up | 目を覚ます/v5s
# Common nouns (mass nouns take no plural; plural nouns are plural already)
water      | N     | noun.mass | 水/n
information | N    | noun.mass | 情報/n
money      | N     | noun.mass | お金/n; 金/n
work       | N     | noun.mass | 仕事/n
music      | N     | noun.mass | 音楽/n
food       | N     | noun.mass | 食べ物/n
rice       | N     | noun.mass | ご飯/n; 米/n
bread      | N     | noun.mass | パン/n
milk       | N     | noun.mass | 牛乳/n
tea        | N     | noun.mass | お茶/n
coffee     | N     | noun.mass | コーヒー/n
weather    | N     | noun.mass | 天気/n
rain       | N     | noun.mass | 雨/n
rain       | VI01  | verb | 雨が降る/v5r
snow       | N     | noun.mass | 雪/n
advice     | N     | noun.mass | 助言/n; アドバイス/n
news       | N     | noun.mass | ニュース/n; 知らせ/n
homework   | N     | noun.mass | 宿題/n
furniture  | N     | noun.mass | 家具/n
english    | N     | noun.mass | 英語/n
japanese   | N     | noun.mass | 日本語/n
# A people named by its language's word takes a plural verb ("Japanese eat rice", "The English
# drink tea"): its people (日本人, イギリス人); the language stays singular (日本語は難しい).
japanese   | N     | noun.plural | 日本人/n
english    | N     | noun.plural | イギリス人/n
french     | N     | noun.plural | フランス人/n
chinese    | N     | noun.mass | 中国語/n
chinese    | N     | noun.plural | 中国人/n
japanese   | ADJ   | adj | 日本の/adj-pn
people     | N     | noun.plural | 人々/n; 人たち/n
police     | N     | noun.plural | 警察/n
child      | N     | noun | 子供/n; 子/n
woman      | N     | noun | 女性/n; 女/n
man        | N     | noun | 男/n; 男性/n; 人/n
person     | N     | noun | 人/n
book       | N     | noun | 本/n
house      | N     | noun | 家/n
home       | N     | noun | 家/n; 家庭/n
school     | N     | noun | 学校/n
time       | N     | noun | 時間/n; 時/n
day        | N     | noun | 日/n
year       | N     | noun | 年/n
week       | N     | noun | 週/n
month      | N     | noun | 月/n
friend     | N     | noun | 友達/n; 友人/n
family     | N     | noun | 家族/n
mother     | N     | noun | 母/n; お母さん/n
father     | N     | noun | 父/n; お父さん/n
brother    | N     | noun | 兄弟/n; 兄/n
sister     | N     | noun | 姉妹/n; 姉/n
teacher    | N     | noun | 先生/n; 教師/n
student    | N     | noun | 学生/n; 生徒/n
car        | N     | noun | 車/n
train      | N     | noun | 電車/n
room       | N     | noun | 部屋/n
door       | N     | noun | ドア/n; 戸/n
window     | N     | noun | 窓/n
city       | N     | noun | 都市/n; 町/n
town       | N     | noun | 町/n
country    | N     | noun | 国/n
world      | N     | noun | 世界/n
way        | N     | noun | 道/n; 方法/n
word       | N     | noun | 言葉/n; 単語/n
name       | N     | noun | 名前/n
thing      | N     | noun | 物/n; こと/n
job        | N     | noun | 仕事/n
dog        | N     | noun | 犬/n
cat        | N     | noun | 猫/n
bird       | N     | noun | 鳥/n
fish       | N     | noun | 魚/n
tree       | N     | noun | 木/n
flower     | N     | noun | 花/n
sea        | N     | noun | 海/n
river      | N     | noun | 川/n
mountain   | N     | noun | 山/n
# "mount" as a noun is first a mountain, as in names (Mount Aso); a horse ridden (乗馬) comes last.
mount      | N     | noun | 山/n; 台紙/n; 乗馬/n
sun        | N     | noun | 太陽/n
morning    | N     | noun | 朝/n
night      | N     | noun | 夜/n
evening    | N     | noun | 夕方/n; 晩/n
hour       | N     | noun | 時間/n
minute     | N     | noun | 分/n
question   | N     | noun | 質問/n; 問題/n
problem    | N     | noun | 問題/n
idea       | N     | noun | 考え/n; アイデア/n
story      | N     | noun | 話/n; 物語/n
letter     | N     | noun | 手紙/n; 文字/n
language   | N     | noun | 言語/n; 言葉/n
hand       | N     | noun | 手/n
eye        | N     | noun | 目/n
head       | N     | noun | 頭/n
face       | N     | noun | 顔/n
box        | N     | noun | 箱/n
# Common adjectives
red        | ADJ   | adj | 赤い/adj-i
blue       | ADJ   | adj | 青い/adj-i
white      | ADJ   | adj | 白い/adj-i
black      | ADJ   | adj | 黒い/adj-i
green      | ADJ   | adj | 緑/adj-no
fast       | ADJ   | adj | 速い/adj-i; 早い/adj-i
slow       | ADJ   | adj | 遅い/adj-i
happy      | ADJ   | adj | 幸せ/adj-na; 嬉しい/adj-i
sad        | ADJ   | adj | 悲しい/adj-i
long       | ADJ   | adj | 長い/adj-i
short      | ADJ   | adj | 短い/adj-i
high       | ADJ   | adj | 高い/adj-i
low        | ADJ   | adj | 低い/adj-i
hot        | ADJ   | adj | 暑い/adj-i; 熱い/adj-i
cold       | ADJ   | adj | 寒い/adj-i; 冷たい/adj-i
warm       | ADJ   | adj | 暖かい/adj-i
cool       | ADJ   | adj | 涼しい/adj-i
easy       | ADJ   | adj | 簡単/adj-na; 易しい/adj-i
difficult  | ADJ   | adj | 難しい/adj-i
hard       | ADJ   | adj | 難しい/adj-i; 固い/adj-i
important  | ADJ   | adj | 重要/adj-na; 大切/adj-na
interesting | ADJ  | adj | 面白い/adj-i
young      | ADJ   | adj | 若い/adj-i
early      | ADJ   | adj | 早い/adj-i
late       | ADJ   | adj | 遅い/adj-i
busy       | ADJ   | adj | 忙しい/adj-i
free       | ADJ   | adj | 自由/adj-na; 暇/adj-na
kind       | ADJ   | adj | 親切/adj-na
nice       | ADJ   | adj | 素敵/adj-na; いい/adj-i
famous     | ADJ   | adj | 有名/adj-na
different  | ADJ   | adj | 違う/v5u
same       | ADJ   | adj | 同じ/adj-pn
large      | ADJ   | adj | 大きい/adj-i
little     | ADJ   | adj | 小さい/adj-i
great      | ADJ   | adj | 素晴らしい/adj-i; 偉大/adj-na
right      | ADJ   | adj | 正しい/adj-i
wrong      | ADJ   | adj | 間違った/adj-pn
true       | ADJ   | adj | 本当/adj-no
cheap      | ADJ   | adj | 安い/adj-i
expensive  | ADJ   | adj | 高い/adj-i
dark       | ADJ   | adj | 暗い/adj-i
bright     | ADJ   | adj | 明るい/adj-i
dirty      | ADJ   | adj | 汚い/adj-i
sure       | ADJ   | adj | 確か/adj-na
afraid     | ADJ   | adj | 怖い/adj-i
fond       | ADJ   | adj | 好き/adj-na
strong     | ADJ   | adj | 強い/adj-i
weak       | ADJ   | adj | 弱い/adj-i
poor       | ADJ   | adj | 貧しい/adj-i
delicious  | ADJ   | adj | おいしい/adj-i
# Common adverbs
often      | ADV   | adv | よく/adv; しばしば/adv
always     | ADV   | adv | いつも/adv
usually    | ADV   | adv | 普段/adv; たいてい/adv
sometimes  | ADV   | adv | 時々/adv
quickly    | ADV   | adv | 速く/adv; すぐに/adv
slowly     | ADV   | adv | ゆっくり/adv
really     | ADV   | adv | 本当に/adv
almost     | ADV   | adv | ほとんど/adv
together   | ADV   | adv | 一緒に/adv
soon       | ADV   | adv | すぐに/adv; まもなく/adv
later      | ADV   | adv | 後で/adv
maybe      | ADV   | adv | たぶん/adv
perhaps    | ADV   | adv | たぶん/adv; もしかしたら/adv
probably   | ADV   | adv | たぶん/adv; おそらく/adv
fast       | ADV   | adv | 速く/adv; 早く/adv
hard       | ADV   | adv | 一生懸命/adv
early      | ADV   | adv | 早く/adv
late       | ADV   | adv | 遅く/adv
ago        | ADV   | adv | 前に/adv

# More common words
up         | ADV   | adv | 上に/adv; 上へ/adv
up         | PREP  | up | の上へ/exp
out        | ADV   | adv | 外に/adv; 外へ/adv
down       | ADV   | adv | 下に/adv; 下へ/adv
# "down" before the way gone along ("walked down the street", "rolled down the hill"): the way
# with を before the verb of motion (通りを歩いた, 坂を転がった).
down       | PREP  | down | を/prt
back       | ADV   | adv | 戻って/adv; 後ろに/adv
back       | N     | noun | 背中/n; 後ろ/n
away       | ADV   | adv | 離れて/adv; 遠くに/adv
let        | VT01  | verb | させる/v1; 許す/v5s
thank      | VT01  | verb | 感謝する/vs-i
plan       | VT01  | verb | 計画する/vs-i
plan       | N     | noun | 計画/n; 予定/n
mean       | VT01  | verb | 意味する/vs-i
wish       | VT01  | verb | 願う/v5u; 望む/v5m
join       | VT01  | verb | 参加する/vs-i; 加わる/v5r
lie        | VI01  | verb | 横たわる/v5r; 嘘をつく/v5k
# "lied" is only the past of telling a lie; lying down is "lay" and "lain".
lied       | VI01  | verb.pastppl | 嘘をつく/v5k
care       | VI01  | verb | 気にする/vs-i
dress      | VI01  | verb | 服を着る/v1
beat       | VT01  | verb | 打つ/v5t; 負かす/v5s
next       | ADJ   | adj | 次の/adj-pn
own        | ADJ   | adj | 自分の/adj-pn
able       | ADJ   | adj | できる/v1
ready      | ADJ   | adj | 準備ができた/adj-pn
ill        | ADJ   | adj | 病気/adj-na
lot        | N     | noun | たくさん/n; 多く/n
station    | N     | noun | 駅/n
bed        | N     | noun | ベッド/n; 寝床/n
dream      | N     | noun | 夢/n
girl       | N     | noun | 女の子/n; 少女/n
boy        | N     | noun | 男の子/n; 少年/n
sky        | N     | noun | 空/n
spring     | N     | noun | 春/n; 泉/n
summer     | N     | noun | 夏/n
autumn     | N     | noun | 秋/n
winter     | N     | noun | 冬/n
trouble    | N     | noun.mass | 問題/n; 困難/n
success    | N     | noun.mass | 成功/n
example    | N     | noun | 例/n
building   | N     | noun | 建物/n; ビル/n
game       | N     | noun | ゲーム/n; 試合/n
party      | N     | noun | パーティー/n; 党/n
breath     | N     | noun | 息/n
class      | N     | noun | クラス/n; 授業/n
feeling    | N     | noun | 気持ち/n; 感情/n
sight      | N     | noun | 光景/n; 視力/n
business   | N     | noun | 仕事/n; 商売/n
life       | N     | noun | 人生/n; 生活/n; 命/n
french     | N     | noun.mass | フランス語/n
mr         | N     | noun | 氏/n
mrs        | N     | noun | 夫人/n
dr         | N     | noun | 博士/n

# Frequent words whose edict senses rank poorly
provide    | VT01  | verb | 提供する/vs-i; 与える/v1
include    | VT01  | verb | 含む/v5m
appear     | VI01  | verb | 現れる/v1; 見える/v1
follow     | VT01  | verb | 従う/v5u; ついて行く/v5k-s
expect     | VT01  | verb | 期待する/vs-i; 予期する/vs-i
reach      | VT01  | verb | 着く/v5k; 届く/v5k
reach      | VI01  | verb | 届く/v5k; 着く/v5k
consider   | VT01  | verb | 考える/v1; 検討する/vs-i
increase   | VI01  | verb | 増える/v1; 増加する/vs-i
increase   | VT01  | verb | 増やす/v5s
receive    | VT01  | verb | 受け取る/v5r; もらう/v5u
lead       | VT01  | verb | 導く/v5k; 率いる/v1
continue   | VT01  | verb | 続ける/v1
continue   | VI01  | verb | 続く/v5k
serve      | VT01  | verb | 仕える/v1; 出す/v5s
serve      | VI01  | verb | 仕える/v1; 務める/v1
remain     | VI01  | verb | 残る/v5r; 留まる/v5r
report     | VT01  | verb | 報告する/vs-i
develop    | VT01  | verb | 発展させる/v1; 開発する/vs-i
develop    | VI01  | verb | 発展する/vs-i
add        | VT01  | verb | 加える/v1; 足す/v5s
fight      | VI01  | verb | 戦う/v5u
cause      | VT01  | verb | 引き起こす/v5s
watch      | VT01  | verb | 見る/v1; 見守る/v5r
pass       | VT01  | verb | 通る/v5r; 渡す/v5s
pass       | VI01  | verb | 過ぎる/v1; 通る/v5r
require    | VT01  | verb | 必要とする/vs-i; 要求する/vs-i
set        | VT01  | verb | 置く/v5k; 設定する/vs-i
determine  | VT01  | verb | 決める/v1; 決定する/vs-i
produce    | VT01  | verb | 生産する/vs-i; 作る/v5r
offer      | VT01  | verb | 提供する/vs-i; 申し出る/v1
cover      | VT01  | verb | 覆う/v5u
contain    | VT01  | verb | 含む/v5m
allow      | VT01  | verb | 許す/v5s; 認める/v1
enter      | VT01  | verb | 入る/v5r
create     | VT01  | verb | 作る/v5r; 創造する/vs-i
obtain     | VT01  | verb | 得る/v1; 手に入れる/v1
describe   | VT01  | verb | 説明する/vs-i; 描写する/vs-i
raise      | VT01  | verb | 上げる/v1; 育てる/v1
reduce     | VT01  | verb | 減らす/v5s
rise       | VI01  | verb | 上がる/v5r; 昇る/v5r
support    | VT01  | verb | 支える/v1; 支持する/vs-i
establish  | VT01  | verb | 設立する/vs-i; 確立する/vs-i
stay       | VI01  | verb | 滞在する/vs-i; 留まる/v5r
apply      | VT01  | verb | 適用する/vs-i; 申し込む/v5m
drop       | VT01  | verb | 落とす/v5s
record     | VT01  | verb | 記録する/vs-i; 録音する/vs-i
control    | VT01  | verb | 制御する/vs-i; 支配する/vs-i
hit        | VT01  | verb | 打つ/v5t; 当たる/v5r
occur      | VI01  | verb | 起こる/v5r
demand     | VT01  | verb | 要求する/vs-i
represent  | VT01  | verb | 代表する/vs-i; 表す/v5s
seek       | VT01  | verb | 探す/v5s; 求める/v1
attempt    | VT01  | verb | 試みる/v1
involve    | VT01  | verb | 含む/v5m; 巻き込む/v5m
wonder     | VT01  | verb | 不思議に思う/v5u
accept     | VT01  | verb | 受け入れる/v1
prove      | VT01  | verb | 証明する/vs-i
claim      | VT01  | verb | 主張する/vs-i
kill       | VT01  | verb | 殺す/v5s
share      | VT01  | verb | 共有する/vs-i; 分ける/v1
fail       | VI01  | verb | 失敗する/vs-i
recognize  | VT01  | verb | 認める/v1; 認識する/vs-i
exist      | VI01  | verb | 存在する/vs-i
measure    | VT01  | verb | 測る/v5r
maintain   | VT01  | verb | 維持する/vs-i
assume     | VT01  | verb | 仮定する/vs-i; 思う/v5u
throw      | VT01  | verb | 投げる/v1
prevent    | VT01  | verb | 防ぐ/v5g
remove     | VT01  | verb | 取り除く/v5k
achieve    | VT01  | verb | 達成する/vs-i
deal       | VI01  | verb | 扱う/v5u
fill       | VT01  | verb | 満たす/v5s
realize    | VT01  | verb | 気づく/v5k; 実現する/vs-i
announce   | VT01  | verb | 発表する/vs-i
mention    | VT01  | verb | 言及する/vs-i
discover   | VT01  | verb | 発見する/vs-i
prepare    | VT01  | verb | 準備する/vs-i
suppose    | VT01  | verb | 思う/v5u
improve    | VT01  | verb | 改善する/vs-i
imagine    | VT01  | verb | 想像する/vs-i
pull       | VT01  | verb | 引く/v5k
save       | VT01  | verb | 救う/v5u; 貯める/v1
refuse     | VT01  | verb | 断る/v5r; 拒む/v5m
avoid      | VT01  | verb | 避ける/v1
miss       | VT01  | verb | 逃す/v5s; 懐かしむ/v5m
promise    | VT01  | verb | 約束する/vs-i
destroy    | VT01  | verb | 破壊する/vs-i
worry      | VI01  | verb | 心配する/vs-i
group      | N     | noun | グループ/n; 集団/n
place      | N     | noun | 場所/n
form       | N     | noun | 形/n; 用紙/n
state      | N     | noun | 状態/n; 州/n
part       | N     | noun | 部分/n; 役割/n
# The gerund of driving a car as a noun ("Driving at night is tiring", "careless driving"): 運転.
driving    | N     | noun | 運転/n
end        | N     | noun | 終わり/n; 端/n
number     | N     | noun | 数/n; 番号/n
# Numbers that name one thing among others are 番号 ("phone number": 電話番号).
phone number | N   | noun | 電話番号/n
telephone number | N | noun | 電話番号/n
room number | N    | noun | 部屋番号/n
area       | N     | noun | 地域/n; 面積/n
point      | N     | noun | 点/n; 要点/n
force      | N     | noun | 力/n
light      | N     | noun | 光/n; 明かり/n
side       | N     | noun | 側/n; 横/n
field      | N     | noun | 野原/n; 畑/n; 分野/n
body       | N     | noun | 体/n
program    | N     | noun | プログラム/n; 番組/n
radio program | N  | noun | ラジオ番組/n
interest   | N     | noun | 興味/n; 利子/n
effect     | N     | noun | 効果/n; 影響/n
death      | N     | noun | 死/n
church     | N     | noun | 教会/n
position   | N     | noun | 位置/n; 地位/n
wife       | N     | noun | 妻/n
husband    | N     | noun | 夫/n
officer    | N     | noun | 将校/n; 役人/n
power      | N     | noun.mass | 力/n; 権力/n
system     | N     | noun | システム/n; 制度/n
default    | N     | noun | デフォルト/n; 既定/n
code       | N     | noun | コード/n; 暗号/n
used car   | N     | noun | 中古車/n
# Compounds of software writing, whose parts alone would take their everyday senses.
default value | N   | noun | 既定値/n
return value | N    | noun | 戻り値/n
error message | N   | noun | エラーメッセージ/n
home directory | N  | noun | ホームディレクトリ/n
bug fix    | N     | noun | バグ修正/n
bug report | N     | noun | バグ報告/n
package manager | N | noun | パッケージマネージャー/n
command line | N    | noun | コマンドライン/n
password   | N     | noun | パスワード/n
standard input | N  | noun | 標準入力/n
standard output | N | noun | 標準出力/n
configuration file | N | noun | 設定ファイル/n
header file | N    | noun | ヘッダーファイル/n
log file   | N     | noun | ログファイル/n
file name  | N     | noun | ファイル名/n
mailing list | N   | noun | メーリングリスト/n
error code | N     | noun | エラーコード/n
exit status | N    | noun | 終了ステータス/n
test suite | N     | noun | テストスイート/n
device driver | N  | noun | デバイスドライバ/n
manual     | N     | noun | マニュアル/n; 説明書/n
exit       | VI01  | verb | 終了する/vs-i; 出る/v1
exit       | VT01  | verb | 出る/v1; 終了する/vs-i
government | N     | noun | 政府/n
company    | N     | noun | 会社/n
rest       | N     | noun | 休憩/n; 残り/n
earth      | N     | noun | 地球/n
situation  | N     | noun | 状況/n
space      | N     | noun | 空間/n; 宇宙/n
table      | N     | noun | テーブル/n; 表/n
top        | N     | noun | 頂上/n; 上/n
nature     | N     | noun | 自然/n; 性質/n
color      | N     | noun | 色/n
colour     | N     | noun | 色/n
future     | N     | noun | 未来/n; 将来/n
shape      | N     | noun | 形/n
degree     | N     | noun | 程度/n; 度/n
chance     | N     | noun | 機会/n; 可能性/n
front      | N     | noun | 前/n; 正面/n
certain    | ADJ   | adj | 確かな/adj-pn; ある/adj-pn
possible   | ADJ   | adj | 可能/adj-na
several    | ADJ   | adj | いくつかの/adj-pn
common     | ADJ   | adj | 普通/adj-na; 共通/adj-no
special    | ADJ   | adj | 特別/adj-na
simple     | ADJ   | adj | 簡単/adj-na; 単純/adj-na
similar    | ADJ   | adj | 似た/adj-pn
strange    | ADJ   | adj | 奇妙/adj-na; 不思議/adj-na
public     | ADJ   | adj | 公共の/adj-pn
real       | ADJ   | adj | 本当の/adj-pn; 現実の/adj-pn
full       | ADJ   | adj | いっぱい/adj-na
clear      | ADJ   | adj | 明らか/adj-na; 澄んだ/adj-pn
ever       | ADV   | adv | かつて/adv; 今までに/adv
rather     | ADV   | adv | むしろ/adv; かなり/adv
suddenly   | ADV   | adv | 突然/adv
merely     | ADV   | adv | 単に/adv

pretty     | ADV   | adv | かなり/adv
nearly     | ADV   | adv | ほとんど/adv; もう少しで/adv
instead    | ADV   | adv | 代わりに/adv
certainly  | ADV   | adv | 確かに/adv; もちろん/adv
directly   | ADV   | adv | 直接/adv
actually   | ADV   | adv | 実際に/adv
clearly    | ADV   | adv | はっきりと/adv
completely | ADV   | adv | 完全に/adv
entirely   | ADV   | adv | 完全に/adv
carefully  | ADV   | adv | 注意深く/adv
highly     | ADV   | adv | 非常に/adv
obviously  | ADV   | adv | 明らかに/adv
recently   | ADV   | adv | 最近/adv
hardly     | ADV   | adv | ほとんど/adv
scarcely   | ADV   | adv | ほとんど/adv
easily     | ADV   | adv | 簡単に/adv
rapidly    | ADV   | adv | 急速に/adv
exactly    | ADV   | adv | ちょうど/adv; 正確に/adv
wind       | N     | noun | 風/n
clothes    | N     | noun.plural | 服/n; 衣服/n
hotel      | N     | noun | ホテル/n
fool       | N     | noun | 馬鹿/n
hair       | N     | noun.mass | 髪/n; 髪の毛/n
store      | N     | noun | 店/n
shelter    | N     | noun | 避難所/n
role       | N     | noun | 役割/n
employee   | N     | noun | 従業員/n
lip        | N     | noun | 唇/n
benefit    | N     | noun | 利益/n
memory     | N     | noun | 記憶/n; 思い出/n
song       | N     | noun | 歌/n
research   | N     | noun.mass | 研究/n
text       | N     | noun | 文章/n; 本文/n
team       | N     | noun | チーム/n
service    | N     | noun | サービス/n
son        | N     | noun | 息子/n
daughter   | N     | noun | 娘/n
ball       | N     | noun | ボール/n; 玉/n
crowd      | N     | noun | 群衆/n
manager    | N     | noun | 部長/n; 経営者/n
knowledge  | N     | noun.mass | 知識/n
noise      | N     | noun | 騒音/n; 音/n
glass      | N     | noun | ガラス/n; コップ/n
machine    | N     | noun | 機械/n
forest     | N     | noun | 森/n
worker     | N     | noun | 労働者/n
date       | N     | noun | 日付/n
guy        | N     | noun | 男/n; やつ/n
hill       | N     | noun | 丘/n
stone      | N     | noun | 石/n
trip       | N     | noun | 旅行/n
truth      | N     | noun | 真実/n; 本当のこと/n
writer     | N     | noun | 作家/n
sunday     | N     | noun | 日曜日/n
monday     | N     | noun | 月曜日/n
tuesday    | N     | noun | 火曜日/n
wednesday  | N     | noun | 水曜日/n
thursday   | N     | noun | 木曜日/n
friday     | N     | noun | 金曜日/n
saturday   | N     | noun | 土曜日/n
communism  | N     | noun.mass | 共産主義/n
survive    | VI01  | verb | 生き残る/v5r
marry      | VT01  | verb | 結婚する/vs-i
hate       | VT01  | verb | 嫌う/v5u; 憎む/v5m
select     | VT01  | verb | 選ぶ/v5b
replace    | VT01  | verb | 取り替える/v1
recommend  | VT01  | verb | 勧める/v1
collect    | VT01  | verb | 集める/v1
publish    | VT01  | verb | 出版する/vs-i
introduce  | VT01  | verb | 紹介する/vs-i
escape     | VI01  | verb | 逃げる/v1
deliver    | VT01  | verb | 届ける/v1; 配達する/vs-i
inform     | VT01  | verb | 知らせる/v1
protect    | VT01  | verb | 守る/v5r
surprise   | VT01  | verb | 驚かせる/v1
intend     | VT01  | verb | つもりである/exp
hide       | VT01  | verb | 隠す/v5s
prefer     | VT01  | verb | 好む/v5m
solve      | VT01  | verb | 解決する/vs-i; 解く/v5k
earn       | VT01  | verb | 稼ぐ/v5g
jump       | VI01  | verb | 跳ぶ/v5b
heavy      | ADJ   | adj | 重い/adj-i
recent     | ADJ   | adj | 最近の/adj-pn
quick      | ADJ   | adj | 速い/adj-i; 素早い/adj-i
soft       | ADJ   | adj | 柔らかい/adj-i
serious    | ADJ   | adj | 深刻/adj-na; 真剣/adj-na
natural    | ADJ   | adj | 自然/adj-na
foreign    | ADJ   | adj | 外国の/adj-pn
main       | ADJ   | adj | 主な/adj-pn
ordinary   | ADJ   | adj | 普通の/adj-pn
successful | ADJ   | adj | 成功した/adj-pn

apart      | ADV   | adv | 離れて/adv; ばらばらに/adv
otherwise  | ADV   | adv | さもなければ/adv; 別の方法で/adv
twice      | ADV   | adv | 二度/adv; 二倍/adv
hence      | ADV   | adv | したがって/adv
fully      | ADV   | adv | 十分に/adv; 完全に/adv
naturally  | ADV   | adv | 自然に/adv; 当然/adv
sufficiently | ADV | adv | 十分に/adv
extreme    | ADJ   | adj | 極端/adj-na
fair       | ADJ   | adj | 公平/adj-na; 公正/adj-na
huge       | ADJ   | adj | 巨大/adj-na; 莫大/adj-na
mad        | ADJ   | adj | 怒った/adj-pn; 狂った/adj-pn
interested | ADJ   | adj | 興味がある/exp
based      | ADJ   | adj | 基づいた/adj-pn
moon       | N     | noun | 月/n
vision     | N     | noun | 視覚/n; 展望/n
stuff      | N     | noun.mass | 物/n; もの/n
communist  | N     | noun | 共産主義者/n
kiss       | VT01  | verb | キスする/vs-i
breathe    | VI01  | verb | 呼吸する/vs-i; 息をする/vs-i
swear      | VI01  | verb | 誓う/v5u
elect      | VT01  | verb | 選ぶ/v5b; 選出する/vs-i
confirm    | VT01  | verb | 確認する/vs-i
react      | VI01  | verb | 反応する/vs-i
complain   | VI01  | verb | 不平を言う/v5u
furnish    | VT01  | verb | 供給する/vs-i; 備え付ける/v1
yield      | VT01  | verb | 生む/v5m; 譲る/v5r
strip      | VT01  | verb | はぐ/v5g; 脱がせる/v1

# Common nouns: people and their roles
adult      | N     | noun | 大人/n
baby       | N     | noun | 赤ちゃん/n; 赤ん坊/n
kid        | N     | noun | 子供/n
parent     | N     | noun | 親/n
uncle      | N     | noun | おじ/n
aunt       | N     | noun | おば/n
cousin     | N     | noun | いとこ/n
grandfather | N     | noun | 祖父/n; おじいさん/n
grandmother | N     | noun | 祖母/n; おばあさん/n
grandparent | N     | noun | 祖父母/n
neighbor   | N     | noun | 隣人/n; 近所の人/n
neighbour  | N     | noun | 隣人/n; 近所の人/n
guest      | N     | noun | 客/n
customer   | N     | noun | 客/n; 顧客/n
owner      | N     | noun | 持ち主/n; 所有者/n
member     | N     | noun | 一員/n; メンバー/n
leader     | N     | noun | 指導者/n; リーダー/n
king       | N     | noun | 王/n
queen      | N     | noun | 女王/n
prince     | N     | noun | 王子/n
princess   | N     | noun | 王女/n
president  | N     | noun | 大統領/n; 社長/n
minister   | N     | noun | 大臣/n
prime minister | N | noun | 首相/n; 総理大臣/n
# Everyday compounds of an adjective (or a word that is one) and a noun that Japanese names with
# one word: the parse takes them whole, not as the adjective's sense before the noun (高い学校).
high school | N    | noun | 高校/n
junior high school | N | noun | 中学校/n
elementary school | N | noun | 小学校/n
middle school | N  | noun | 中学校/n
living room | N    | noun | 居間/n
swimming pool | N  | noun | プール/n
real estate | N    | noun | 不動産/n
cell phone | N     | noun | 携帯電話/n
mobile phone | N   | noun | 携帯電話/n
doctor     | N     | noun | 医者/n
nurse      | N     | noun | 看護師/n
patient    | N     | noun | 患者/n
lawyer     | N     | noun | 弁護士/n
judge      | N     | noun | 裁判官/n
soldier    | N     | noun | 兵士/n
artist     | N     | noun | 芸術家/n
singer     | N     | noun | 歌手/n
actor      | N     | noun | 俳優/n
player     | N     | noun | 選手/n
# Players of recordings named by what they play are machines, written as one word with it.
DVD player | N     | noun | ＤＶＤプレーヤー/n
CD player  | N     | noun | ＣＤプレーヤー/n
record player | N  | noun | レコードプレーヤー/n
# A trip made for one's work is 出張 ("She is away on a business trip").
business trip | N  | noun | 出張/n
author     | N     | noun | 著者/n; 作者/n
scientist  | N     | noun | 科学者/n
engineer   | N     | noun | 技術者/n
farmer     | N     | noun | 農民/n; 農家/n
driver     | N     | noun | 運転手/n
pilot      | N     | noun | パイロット/n
captain    | N     | noun | 船長/n; 主将/n
boss       | N     | noun | 上司/n
partner    | N     | noun | パートナー/n
enemy      | N     | noun | 敵/n
hero       | N     | noun | 英雄/n
stranger   | N     | noun | 見知らぬ人/n
visitor    | N     | noun | 訪問者/n
audience   | N     | noun | 観客/n; 聴衆/n
reader     | N     | noun | 読者/n
user       | N     | noun | 利用者/n; ユーザー/n
citizen    | N     | noun | 市民/n
# Things at home and around it
kitchen    | N     | noun | 台所/n
bathroom   | N     | noun | 浴室/n; トイレ/n
bedroom    | N     | noun | 寝室/n
garden     | N     | noun | 庭/n
yard       | N     | noun | 庭/n
wall       | N     | noun | 壁/n
floor      | N     | noun | 床/n; 階/n
roof       | N     | noun | 屋根/n
stair      | N     | noun | 階段/n
chair      | N     | noun | 椅子/n
desk       | N     | noun | 机/n
cup        | N     | noun | カップ/n; 茶碗/n
plate      | N     | noun | 皿/n
dish       | N     | noun | 皿/n; 料理/n
bottle     | N     | noun | 瓶/n
bag        | N     | noun | かばん/n; 袋/n
key        | N     | noun | 鍵/n
phone      | N     | noun | 電話/n
phone      | VT01  | verb | 電話する/vs-i
telephone  | N     | noun | 電話/n
computer   | N     | noun | コンピューター/n
camera     | N     | noun | カメラ/n
clock      | N     | noun | 時計/n
picture    | N     | noun | 写真/n; 絵/n
photo      | N     | noun | 写真/n
photograph | N     | noun | 写真/n
mirror     | N     | noun | 鏡/n
lamp       | N     | noun | ランプ/n
shoe       | N     | noun | 靴/n
hat        | N     | noun | 帽子/n
shirt      | N     | noun | シャツ/n
dress      | N     | noun | ドレス/n
coat       | N     | noun | コート/n
pocket     | N     | noun | ポケット/n
umbrella   | N     | noun | 傘/n
ticket     | N     | noun | 切符/n; チケット/n
card       | N     | noun | カード/n
gift       | N     | noun | 贈り物/n; プレゼント/n
present    | N     | noun | 贈り物/n; プレゼント/n
present    | ADJ   | adj | 現在の/adj-pn; 出席している/adj-pn
toy        | N     | noun | おもちゃ/n
pen        | N     | noun | ペン/n
pencil     | N     | noun | 鉛筆/n
newspaper  | N     | noun | 新聞/n
magazine   | N     | noun | 雑誌/n
page       | N     | noun | ページ/n
map        | N     | noun | 地図/n
list       | N     | noun | リスト/n; 一覧/n
note       | N     | noun | メモ/n; 注/n
message    | N     | noun | メッセージ/n; 伝言/n
address    | N     | noun | 住所/n
bill       | N     | noun | 請求書/n; 紙幣/n
price      | N     | noun | 値段/n; 価格/n
cost       | N     | noun | 費用/n
cost       | VT01  | verb | かかる/v5r
tax        | N     | noun | 税金/n
# Places
office     | N     | noun | 事務所/n; 会社/n
shop       | N     | noun | 店/n
market     | N     | noun | 市場/n
bank       | N     | noun | 銀行/n
hospital   | N     | noun | 病院/n
restaurant | N     | noun | レストラン/n
library    | N     | noun | 図書館/n
# A compiler is a program that translates code; the compiler of an anthology is rare.
compiler   | N     | noun | コンパイラ/n
museum     | N     | noun | 博物館/n; 美術館/n
park       | N     | noun | 公園/n
airport    | N     | noun | 空港/n
village    | N     | noun | 村/n
street     | N     | noun | 通り/n
road       | N     | noun | 道路/n; 道/n
bridge     | N     | noun | 橋/n
corner     | N     | noun | 角/n; 隅/n
island     | N     | noun | 島/n
lake       | N     | noun | 湖/n
beach      | N     | noun | 浜辺/n; ビーチ/n
coast      | N     | noun | 海岸/n
ocean      | N     | noun | 海/n; 大洋/n
valley     | N     | noun | 谷/n
desert     | N     | noun | 砂漠/n
farm       | N     | noun | 農場/n
factory    | N     | noun | 工場/n
university | N     | noun | 大学/n
college    | N     | noun | 大学/n
classroom  | N     | noun | 教室/n
theater    | N     | noun | 劇場/n
theatre    | N     | noun | 劇場/n
prison     | N     | noun | 刑務所/n
castle     | N     | noun | 城/n
temple     | N     | noun | 寺/n
shrine     | N     | noun | 神社/n
capital    | N     | noun | 首都/n
region     | N     | noun | 地域/n
center     | N     | noun | 中心/n; センター/n
centre     | N     | noun | 中心/n; センター/n
middle     | N     | noun | 真ん中/n
edge       | N     | noun | 端/n; 縁/n
border     | N     | noun | 国境/n; 境界/n
north      | N     | noun | 北/n
south      | N     | noun | 南/n
east       | N     | noun | 東/n
west       | N     | noun | 西/n
direction  | N     | noun | 方向/n
distance   | N     | noun | 距離/n
location   | N     | noun | 場所/n; 位置/n
# Transport
bus        | N     | noun | バス/n
ship       | N     | noun | 船/n
boat       | N     | noun | ボート/n; 船/n
plane      | N     | noun | 飛行機/n
airplane   | N     | noun | 飛行機/n
bicycle    | N     | noun | 自転車/n
bike       | N     | noun | 自転車/n
truck      | N     | noun | トラック/n
taxi       | N     | noun | タクシー/n
# The body and health
arm        | N     | noun | 腕/n
leg        | N     | noun | 脚/n; 足/n
foot       | N     | noun | 足/n
finger     | N     | noun | 指/n
nose       | N     | noun | 鼻/n
mouth      | N     | noun | 口/n
ear        | N     | noun | 耳/n
tooth      | N     | noun | 歯/n
neck       | N     | noun | 首/n
shoulder   | N     | noun | 肩/n
heart      | N     | noun | 心/n; 心臓/n
blood      | N     | noun | 血/n
skin       | N     | noun | 肌/n; 皮膚/n
bone       | N     | noun | 骨/n
brain      | N     | noun | 脳/n
voice      | N     | noun | 声/n
tear       | N     | noun | 涙/n
illness    | N     | noun | 病気/n
disease    | N     | noun | 病気/n
pain       | N     | noun | 痛み/n
fever      | N     | noun | 熱/n
# Time
moment     | N     | noun | 瞬間/n; 時/n
weekend    | N     | noun | 週末/n
holiday    | N     | noun | 休日/n; 休暇/n
vacation   | N     | noun | 休暇/n
birthday   | N     | noun | 誕生日/n
age        | N     | noun | 年齢/n; 時代/n
century    | N     | noun | 世紀/n
period     | N     | noun | 期間/n; 時代/n
season     | N     | noun | 季節/n
past       | N     | noun | 過去/n
noon       | N     | noun | 正午/n
midnight   | N     | noun | 真夜中/n
# Animals and plants
animal     | N     | noun | 動物/n
horse      | N     | noun | 馬/n
cow        | N     | noun | 牛/n
pig        | N     | noun | 豚/n
sheep      | N     | noun | 羊/n
mouse      | N     | noun | ねずみ/n
rabbit     | N     | noun | うさぎ/n
bear       | N     | noun | 熊/n
lion       | N     | noun | ライオン/n
tiger      | N     | noun | 虎/n
monkey     | N     | noun | 猿/n
snake      | N     | noun | 蛇/n
insect     | N     | noun | 昆虫/n; 虫/n
bug        | N     | noun | 虫/n
plant      | N     | noun | 植物/n; 工場/n
leaf       | N     | noun | 葉/n
grass      | N     | noun | 草/n
seed       | N     | noun | 種/n
apple      | N     | noun | りんご/n
orange     | N     | noun | オレンジ/n
vegetable  | N     | noun | 野菜/n
egg        | N     | noun | 卵/n
cake       | N     | noun | ケーキ/n
meal       | N     | noun | 食事/n
breakfast  | N     | noun | 朝食/n; 朝ご飯/n
lunch      | N     | noun | 昼食/n; 昼ご飯/n
dinner     | N     | noun | 夕食/n; 晩ご飯/n
sandwich   | N     | noun | サンドイッチ/n
# Nature and the world
star       | N     | noun | 星/n
cloud      | N     | noun | 雲/n
storm      | N     | noun | 嵐/n
fire       | N     | noun | 火/n; 火事/n
rock       | N     | noun | 岩/n
wave       | N     | noun | 波/n
planet     | N     | noun | 惑星/n
universe   | N     | noun | 宇宙/n
# Ideas, acts and events
reason     | N     | noun | 理由/n
result     | N     | noun | 結果/n
cause      | N     | noun | 原因/n
purpose    | N     | noun | 目的/n
goal       | N     | noun | 目標/n
aim        | N     | noun | 目的/n
choice     | N     | noun | 選択/n
decision   | N     | noun | 決定/n; 決断/n
answer     | N     | noun | 答え/n
mistake    | N     | noun | 間違い/n
error      | N     | noun | 誤り/n; エラー/n
fact       | N     | noun | 事実/n
detail     | N     | noun | 詳細/n
event      | N     | noun | 出来事/n; 行事/n
accident   | N     | noun | 事故/n
case       | N     | noun | 場合/n; 事件/n
matter     | N     | noun | 問題/n; 事柄/n
issue      | N     | noun | 問題/n
subject    | N     | noun | 主題/n; 科目/n
topic      | N     | noun | 話題/n
lesson     | N     | noun | 授業/n; 教訓/n
test       | N     | noun | 試験/n; テスト/n
exam       | N     | noun | 試験/n
course     | N     | noun | 課程/n; 講座/n
project    | N     | noun | 計画/n; プロジェクト/n
task       | N     | noun | 仕事/n; 課題/n
duty       | N     | noun | 義務/n
law        | N     | noun | 法律/n
rule       | N     | noun | 規則/n; ルール/n
order      | N     | noun | 命令/n; 順序/n
stage      | N     | noun | 段階/n; 舞台/n
level      | N     | noun | 水準/n; レベル/n
rate       | N     | noun | 割合/n; 率/n
amount     | N     | noun | 量/n; 額/n
size       | N     | noun | 大きさ/n; サイズ/n
weight     | N     | noun | 重さ/n; 体重/n
height     | N     | noun | 高さ/n; 身長/n
length     | N     | noun | 長さ/n
half       | N     | noun | 半分/n
piece      | N     | noun | 一つ/n; 部品/n
sort       | N     | noun | 種類/n
type       | N     | noun | 型/n; タイプ/n
style      | N     | noun | 様式/n; スタイル/n
method     | N     | noun | 方法/n
process    | N     | noun | 過程/n
practice   | N     | noun | 練習/n; 実践/n
experience | N     | noun | 経験/n
skill      | N     | noun | 技術/n; 腕前/n
ability    | N     | noun | 能力/n
habit      | N     | noun | 習慣/n
opinion    | N     | noun | 意見/n
thought    | N     | noun | 考え/n
view       | N     | noun | 眺め/n; 見解/n
attention  | N     | noun | 注意/n
mind       | N     | noun | 心/n; 精神/n
spirit     | N     | noun | 精神/n
soul       | N     | noun | 魂/n
sense      | N     | noun | 感覚/n; 意味/n
meaning    | N     | noun | 意味/n
emotion    | N     | noun | 感情/n
fear       | N     | noun | 恐怖/n
hope       | N     | noun | 希望/n
wish       | N     | noun | 願い/n
smile      | N     | noun | 笑顔/n; 微笑み/n
joke       | N     | noun | 冗談/n
secret     | N     | noun | 秘密/n
promise    | N     | noun | 約束/n
offer      | N     | noun | 申し出/n
request    | N     | noun | 依頼/n; 要求/n
reply      | N     | noun | 返事/n
approach   | N     | noun | 方法/n; アプローチ/n; 接近/n
kernel     | N     | noun | カーネル/n; 核心/n
repository | N    | noun | リポジトリ/n; 宝庫/n
conversation | N     | noun | 会話/n
# A talk is what is said between people (長い話をした, 話がある), not a telling of a tale (語り).
talk       | N     | noun | 話/n; 会談/n
discussion | N     | noun | 議論/n; 話し合い/n
meeting    | N     | noun | 会議/n; 会合/n
speech     | N     | noun | 演説/n; スピーチ/n
sentence   | N     | noun | 文/n
sound      | N     | noun | 音/n
movie      | N     | noun | 映画/n
film       | N     | noun | 映画/n
concert    | N     | noun | コンサート/n
culture    | N     | noun | 文化/n
society    | N     | noun | 社会/n
community  | N     | noun | 地域社会/n; 共同体/n
population | N     | noun | 人口/n
nation     | N     | noun | 国家/n; 国民/n
war        | N     | noun | 戦争/n
battle     | N     | noun | 戦い/n
army       | N     | noun | 軍隊/n
weapon     | N     | noun | 武器/n
gun        | N     | noun | 銃/n
crime      | N     | noun | 犯罪/n
danger     | N     | noun | 危険/n
risk       | N     | noun | 危険/n; リスク/n
security   | N     | noun | 安全/n; 警備/n
election   | N     | noun | 選挙/n
policy     | N     | noun | 政策/n; 方針/n
economy    | N     | noun | 経済/n
industry   | N     | noun | 産業/n; 工業/n
trade      | N     | noun | 貿易/n; 取引/n
product    | N     | noun | 製品/n
sale       | N     | noun | 販売/n; セール/n
budget     | N     | noun | 予算/n
profit     | N     | noun | 利益/n
loss       | N     | noun | 損失/n
career     | N     | noun | 経歴/n; 職業/n
salary     | N     | noun | 給料/n
contract   | N     | noun | 契約/n
agreement  | N     | noun | 合意/n; 協定/n
condition  | N     | noun | 条件/n; 状態/n
quality    | N     | noun | 品質/n; 質/n
value      | N     | noun | 価値/n
difference | N     | noun | 違い/n
change     | N     | noun | 変化/n
growth     | N     | noun | 成長/n
increase   | N     | noun | 増加/n
development | N     | noun | 発展/n; 開発/n
failure    | N     | noun | 失敗/n
effort     | N     | noun | 努力/n
relationship | N     | noun | 関係/n
relation   | N     | noun | 関係/n
connection | N     | noun | 関係/n; つながり/n
contact    | N     | noun | 連絡/n; 接触/n
link       | N     | noun | リンク/n; つながり/n
source     | N     | noun | 源/n; 出所/n
report     | N     | noun | 報告/n; レポート/n
article    | N     | noun | 記事/n
data       | N     | noun | データ/n
file       | N     | noun | ファイル/n
document   | N     | noun | 文書/n; 書類/n
website    | N     | noun | ウェブサイト/n
site       | N     | noun | 場所/n; サイト/n
screen     | N     | noun | 画面/n
network    | N     | noun | ネットワーク/n; 網/n
internet   | N     | noun | インターネット/n
science    | N     | noun | 科学/n
theory     | N     | noun | 理論/n
# A model is a type of a product, a pattern to follow or a system of work (モデル) far more often than
# a small copy of a thing (模型), which the senses file gives it where it is one.
model      | N     | noun | モデル/n; 模型/n
design     | N     | noun | 設計/n; デザイン/n
pattern    | N     | noun | 模様/n; パターン/n
figure     | N     | noun | 図/n; 数字/n
line       | N     | noun | 線/n; 列/n
circle     | N     | noun | 円/n
square     | N     | noun | 正方形/n; 広場/n
surface    | N     | noun | 表面/n
bottom     | N     | noun | 底/n
inside     | N     | noun | 内側/n
outside    | N     | noun | 外側/n
# Activities
sport      | N     | noun | スポーツ/n
match      | N     | noun | 試合/n; マッチ/n
race       | N     | noun | 競走/n; レース/n; 人種/n
prize      | N     | noun | 賞/n
award      | N     | noun | 賞/n
journey    | N     | noun | 旅/n
tour       | N     | noun | 旅行/n; ツアー/n
visit      | N     | noun | 訪問/n
# Miscellaneous countables
object     | N     | noun | 物体/n; 目的/n
item       | N     | noun | 品目/n; 項目/n
tool       | N     | noun | 道具/n
instrument | N     | noun | 楽器/n; 道具/n
engine     | N     | noun | エンジン/n
wheel      | N     | noun | 車輪/n
gate       | N     | noun | 門/n
hole       | N     | noun | 穴/n
row        | N     | noun | 列/n
ring       | N     | noun | 指輪/n; 輪/n
rope       | N     | noun | ロープ/n; 縄/n
chain      | N     | noun | 鎖/n
coin       | N     | noun | 硬貨/n
dollar     | N     | noun | ドル/n
yen        | N     | noun | 円/n
pound      | N     | noun | ポンド/n
mile       | N     | noun | マイル/n
meter      | N     | noun | メートル/n
kilometer  | N     | noun | キロメートル/n
metre      | N     | noun | メートル/n
kilometre  | N     | noun | キロメートル/n
centimetre | N     | noun | センチ/n
centimeter | N     | noun | センチ/n
millimetre | N     | noun | ミリ/n
millimeter | N     | noun | ミリ/n
litre      | N     | noun | リットル/n
liter      | N     | noun | リットル/n
inch       | N     | noun | インチ/n
percent    | N     | noun | パーセント/n
%          | N     | noun | ％/n
couple     | N     | noun | 夫婦/n; 一組/n
pair       | N     | noun | 一組/n; ペア/n
series     | N     | noun | 一連/n; シリーズ/n
character  | N     | noun | 性格/n; 登場人物/n
personality | N     | noun | 性格/n
image      | N     | noun | 画像/n; イメージ/n
sign       | N     | noun | 印/n; 標識/n
signal     | N     | noun | 信号/n; 合図/n
symbol     | N     | noun | 象徴/n; 記号/n
flag       | N     | noun | 旗/n
title      | N     | noun | 題名/n; タイトル/n
chapter    | N     | noun | 章/n
poem       | N     | noun | 詩/n
novel      | N     | noun | 小説/n
dictionary | N     | noun | 辞書/n
menu       | N     | noun | メニュー/n
recipe     | N     | noun | レシピ/n
ingredient | N     | noun | 材料/n
knife      | N     | noun | ナイフ/n
fork       | N     | noun | フォーク/n
spoon      | N     | noun | スプーン/n
shelf      | N     | noun | 棚/n
drawer     | N     | noun | 引き出し/n
bath       | N     | noun | 風呂/n
shower     | N     | noun | シャワー/n
towel      | N     | noun | タオル/n
soap       | N     | noun | 石鹸/n
blanket    | N     | noun | 毛布/n
pillow     | N     | noun | 枕/n
toilet     | N     | noun | トイレ/n
sink       | N     | noun | 流し/n
fence      | N     | noun | 塀/n; 柵/n
path       | N     | noun | 小道/n; 道/n
lane       | N     | noun | 車線/n; 小道/n
avenue     | N     | noun | 大通り/n
block      | N     | noun | 区画/n; ブロック/n
neighborhood | N     | noun | 近所/n
apartment  | N     | noun | アパート/n
cottage    | N     | noun | 小屋/n
tent       | N     | noun | テント/n
camp       | N     | noun | キャンプ/n
pool       | N     | noun | プール/n
stadium    | N     | noun | 競技場/n
court      | N     | noun | 法廷/n; コート/n
hall       | N     | noun | ホール/n; 廊下/n
lobby      | N     | noun | ロビー/n
elevator   | N     | noun | エレベーター/n
corridor   | N     | noun | 廊下/n
entrance   | N     | noun | 入口/n
exit       | N     | noun | 出口/n
seat       | N     | noun | 席/n
scene      | N     | noun | 場面/n; 光景/n
environment | N     | noun | 環境/n
climate    | N     | noun | 気候/n
temperature | N     | noun | 温度/n; 気温/n
energy     | N     | noun | エネルギー/n
fuel       | N     | noun | 燃料/n
gas        | N     | noun | ガス/n
electricity | N     | noun | 電気/n
# Abstract nouns used as countables
term       | N     | noun | 用語/n; 期間/n
phrase     | N     | noun | 句/n; 言い回し/n
exercise   | N     | noun | 運動/n; 練習/n
custom     | N     | noun | 習慣/n; 風習/n
tradition  | N     | noun | 伝統/n
religion   | N     | noun | 宗教/n
god        | N     | noun | 神/n
heaven     | N     | noun | 天国/n
hell       | N     | noun | 地獄/n
ghost      | N     | noun | 幽霊/n
angel      | N     | noun | 天使/n
devil      | N     | noun | 悪魔/n
opportunity | N     | noun | 機会/n
possibility | N     | noun | 可能性/n
talent     | N     | noun | 才能/n
surprise   | N     | noun | 驚き/n
pleasure   | N     | noun | 喜び/n; 楽しみ/n
joy        | N     | noun | 喜び/n
anger      | N     | noun | 怒り/n
sadness    | N     | noun | 悲しみ/n
pride      | N     | noun | 誇り/n
shame      | N     | noun | 恥/n
respect    | N     | noun | 尊敬/n
trust      | N     | noun | 信頼/n
doubt      | N     | noun | 疑い/n
belief     | N     | noun | 信念/n
faith      | N     | noun | 信仰/n; 信頼/n
silence    | N     | noun | 沈黙/n
beauty     | N     | noun | 美しさ/n
youth      | N     | noun | 青春/n; 若者/n
childhood  | N     | noun | 子供時代/n
marriage   | N     | noun | 結婚/n
wedding    | N     | noun | 結婚式/n
funeral    | N     | noun | 葬式/n
birth      | N     | noun | 誕生/n
relative   | N     | noun | 親戚/n
boyfriend  | N     | noun | 彼氏/n; ボーイフレンド/n
girlfriend | N     | noun | 彼女/n; ガールフレンド/n
lady       | N     | noun | 女性/n; 婦人/n
gentleman  | N     | noun | 紳士/n
sir        | N     | noun | 様/n
madam      | N     | noun | 奥様/n
# More mass nouns and plural nouns
art        | N     | noun.mass | 芸術/n; 美術/n
education  | N     | noun.mass | 教育/n
history    | N     | noun | 歴史/n
justice    | N     | noun.mass | 正義/n
labor      | N     | noun.mass | 労働/n
labour     | N     | noun.mass | 労働/n
paper      | N     | noun.mass | 紙/n
technology | N     | noun.mass | 技術/n
violence   | N     | noun.mass | 暴力/n
wood       | N     | noun.mass | 木材/n; 木/n
ice        | N     | noun.mass | 氷/n
smoke      | N     | noun.mass | 煙/n
steam      | N     | noun.mass | 蒸気/n
dust       | N     | noun.mass | ほこり/n
mud        | N     | noun.mass | 泥/n
metal      | N     | noun.mass | 金属/n
iron       | N     | noun.mass | 鉄/n
plastic    | N     | noun.mass | プラスチック/n
cotton     | N     | noun.mass | 綿/n
wool       | N     | noun.mass | 羊毛/n
cheese     | N     | noun.mass | チーズ/n
chocolate  | N     | noun.mass | チョコレート/n
soup       | N     | noun.mass | スープ/n
fruit      | N     | noun.mass | 果物/n
pork       | N     | noun.mass | 豚肉/n
beef       | N     | noun.mass | 牛肉/n
chicken    | N     | noun.mass | 鶏肉/n; 鶏/n
flour      | N     | noun.mass | 小麦粉/n
pepper     | N     | noun.mass | こしょう/n
alcohol    | N     | noun.mass | アルコール/n
medicine   | N     | noun.mass | 薬/n; 医学/n
software   | N     | noun.mass | ソフトウェア/n
hardware   | N     | noun.mass | ハードウェア/n
mail       | N     | noun.mass | 郵便/n; メール/n
email      | N     | noun.mass | 電子メール/n; メール/n
television | N     | noun.mass | テレビ/n
TV         | N     | noun.mass | テレビ/n
radio      | N     | noun.mass | ラジオ/n
# Read as the medium ("watch TV") they have no plural of their own; the sets are counted.
televisions | N    | noun.plural | <television
TVs        | N     | noun.plural | <TV
radios     | N     | noun.plural | <radio
fashion    | N     | noun.mass | 流行/n; ファッション/n
leisure    | N     | noun.mass | 余暇/n
sunshine   | N     | noun.mass | 日光/n
sunlight   | N     | noun.mass | 日光/n
darkness   | N     | noun.mass | 暗闇/n
heat       | N     | noun.mass | 熱/n; 暑さ/n
pollution  | N     | noun.mass | 汚染/n
shopping   | N     | noun.mass | 買い物/n
cooking    | N     | noun.mass | 料理/n
reading    | N     | noun.mass | 読書/n; 読み/n
housing    | N     | noun.mass | 住宅/n
transport  | N     | noun.mass | 輸送/n; 交通機関/n
transportation | N     | noun.mass | 輸送/n; 交通機関/n
employment | N     | noun.mass | 雇用/n
unemployment | N     | noun.mass | 失業/n
insurance  | N     | noun.mass | 保険/n
democracy  | N     | noun.mass | 民主主義/n
grammar    | N     | noun.mass | 文法/n
vocabulary | N     | noun.mass | 語彙/n
literature | N     | noun.mass | 文学/n
poetry     | N     | noun.mass | 詩/n
geography  | N     | noun.mass | 地理/n
economics  | N     | noun.mass | 経済学/n
politics   | N     | noun.mass | 政治/n
physics    | N     | noun.mass | 物理学/n
mathematics | N     | noun.mass | 数学/n
math       | N     | noun.mass | 数学/n
chemistry  | N     | noun.mass | 化学/n
biology    | N     | noun.mass | 生物学/n
freedom    | N     | noun.mass | 自由/n
safety     | N     | noun.mass | 安全/n
courage    | N     | noun.mass | 勇気/n
patience   | N     | noun.mass | 忍耐/n
wisdom     | N     | noun.mass | 知恵/n
intelligence | N     | noun.mass | 知能/n; 知性/n
confidence | N     | noun.mass | 自信/n
kindness   | N     | noun.mass | 親切/n
friendship | N     | noun.mass | 友情/n
laughter   | N     | noun.mass | 笑い/n
media      | N     | noun.plural | メディア/n; 報道機関/n
training   | N     | noun.mass | 訓練/n; トレーニング/n
wealth     | N     | noun.mass | 富/n; 財産/n
welfare    | N     | noun.mass | 福祉/n
usage      | N     | noun.mass | 使用/n; 用法/n
# Common verbs: transitive
need       | VT01  | verb | 必要とする/vs-i; 要る/v5r
act        | VI01  | verb | 行動する/vs-i; 振る舞う/v5u
accompany  | VT01  | verb | 同行する/vs-i; 伴う/v5u
admire     | VT01  | verb | 感心する/vs-i; 称賛する/vs-i
admit      | VT01  | verb | 認める/v1
adopt      | VT01  | verb | 採用する/vs-i; 養子にする/vs-i
affect     | VT01  | verb | 影響する/vs-i
afford     | VT01  | verb | 余裕がある/v5r-i
analyze    | VT01  | verb | 分析する/vs-i
analyse    | VT01  | verb | 分析する/vs-i
arrange    | VT01  | verb | 手配する/vs-i; 並べる/v1
arrest     | VT01  | verb | 逮捕する/vs-i
attack     | VT01  | verb | 攻撃する/vs-i
attend     | VT01  | verb | 出席する/vs-i
attract    | VT01  | verb | 引きつける/v1
bake       | VT01  | verb | 焼く/v5k
bear       | VT01  | verb | 耐える/v1; 産む/v5m
beg        | VT01  | verb | 頼む/v5m; 乞う/v5u-s
bite       | VT01  | verb | 噛む/v5m
blame      | VT01  | verb | 責める/v1
blow       | VT01  | verb | 吹く/v5k
boil       | VT01  | verb | 沸かす/v5s; ゆでる/v1
bother     | VT01  | verb | 悩ませる/v1; 邪魔する/vs-i
burn       | VT01  | verb | 燃やす/v5s
bury       | VT01  | verb | 埋める/v1
calculate  | VT01  | verb | 計算する/vs-i
cancel     | VT01  | verb | 取り消す/v5s; キャンセルする/vs-i
celebrate  | VT01  | verb | 祝う/v5u
chase      | VT01  | verb | 追いかける/v1
cheer      | VT01  | verb | 励ます/v5s
climb      | VT01  | verb | 登る/v5r
compare    | VT01  | verb | 比べる/v1; 比較する/vs-i
complete   | VT01  | verb | 完成する/vs-i; 終える/v1
concern    | VT01  | verb | 関係する/vs-i; 心配させる/v1
connect    | VT01  | verb | つなぐ/v5g; 接続する/vs-i
contact    | VT01  | verb | 連絡する/vs-i
correct    | VT01  | verb | 訂正する/vs-i; 直す/v5s
count      | VT01  | verb | 数える/v1
cross      | VT01  | verb | 渡る/v5r; 横断する/vs-i
damage     | VT01  | verb | 傷つける/v1; 損なう/v5u
defeat     | VT01  | verb | 負かす/v5s; 破る/v5r
defend     | VT01  | verb | 守る/v5r; 防御する/vs-i
delay      | VT01  | verb | 遅らせる/v1
deny       | VT01  | verb | 否定する/vs-i
design     | VT01  | verb | 設計する/vs-i; デザインする/vs-i
deserve    | VT01  | verb | 値する/vs-s
discuss    | VT01  | verb | 話し合う/v5u; 議論する/vs-i
divide     | VT01  | verb | 分ける/v1
doubt      | VT01  | verb | 疑う/v5u
drag       | VT01  | verb | 引きずる/v5r
dry        | VT01  | verb | 乾かす/v5s
employ     | VT01  | verb | 雇う/v5u
encourage  | VT01  | verb | 励ます/v5s; 促す/v5s
end        | VT01  | verb | 終える/v1; 終わらせる/v1
ensure     | VT01  | verb | 確実にする/vs-i; 保証する/vs-i
examine    | VT01  | verb | 調べる/v1; 検査する/vs-i
exchange   | VT01  | verb | 交換する/vs-i
excuse     | VT01  | verb | 許す/v5s
express    | VT01  | verb | 表現する/vs-i; 表す/v5s
feed       | VT01  | verb | 食べさせる/v1; 養う/v5u
fix        | VT01  | verb | 直す/v5s; 修理する/vs-i
fold       | VT01  | verb | 折る/v5r; たたむ/v5m
forgive    | VT01  | verb | 許す/v5s
gain       | VT01  | verb | 得る/v1
gather     | VT01  | verb | 集める/v1
greet      | VT01  | verb | 挨拶する/vs-i
guess      | VT01  | verb | 推測する/vs-i; 思う/v5u
guide      | VT01  | verb | 案内する/vs-i; 導く/v5k
handle     | VT01  | verb | 扱う/v5u
hang       | VT01  | verb | 掛ける/v1
hire       | VT01  | verb | 雇う/v5u
hurt       | VT01  | verb | 傷つける/v1
identify   | VT01  | verb | 確認する/vs-i; 特定する/vs-i
ignore     | VT01  | verb | 無視する/vs-i
indicate   | VT01  | verb | 示す/v5s
influence  | VT01  | verb | 影響する/vs-i
invent     | VT01  | verb | 発明する/vs-i
invite     | VT01  | verb | 招待する/vs-i; 招く/v5k
kick       | VT01  | verb | 蹴る/v5r
knock      | VT01  | verb | 叩く/v5k; ノックする/vs-i
lack       | VT01  | verb | 欠く/v5k
lift       | VT01  | verb | 持ち上げる/v1
manage     | VT01  | verb | 管理する/vs-i; 経営する/vs-i
mind       | VT01  | verb | 気にする/vs-i
mix        | VT01  | verb | 混ぜる/v1
notice     | VT01  | verb | 気づく/v5k
observe    | VT01  | verb | 観察する/vs-i
occupy     | VT01  | verb | 占める/v1
order      | VT01  | verb | 注文する/vs-i; 命じる/v1
organize   | VT01  | verb | 組織する/vs-i; 整理する/vs-i
organise   | VT01  | verb | 組織する/vs-i; 整理する/vs-i
own        | VT01  | verb | 所有する/vs-i; 持つ/v5t
pack       | VT01  | verb | 詰める/v1; 荷造りする/vs-i
paint      | VT01  | verb | 塗る/v5r; 描く/v5k
perform    | VT01  | verb | 行う/v5u; 演じる/v1
permit     | VT01  | verb | 許可する/vs-i
pick       | VT01  | verb | 選ぶ/v5b; 摘む/v5m
pour       | VT01  | verb | 注ぐ/v5g
practice   | VT01  | verb | 練習する/vs-i
practise   | VT01  | verb | 練習する/vs-i
praise     | VT01  | verb | 褒める/v1
predict    | VT01  | verb | 予測する/vs-i
press      | VT01  | verb | 押す/v5s
print      | VT01  | verb | 印刷する/vs-i
punish     | VT01  | verb | 罰する/vs-s
push       | VT01  | verb | 押す/v5s
recall     | VT01  | verb | 思い出す/v5s
recognise  | VT01  | verb | 認める/v1; 認識する/vs-i
reject     | VT01  | verb | 拒否する/vs-i; 断る/v5r
release    | VT01  | verb | 放す/v5s; 発表する/vs-i
release    | N     | noun | リリース/n; 公開/n
remind     | VT01  | verb | 思い出させる/v1
rent       | VT01  | verb | 借りる/v1
repair     | VT01  | verb | 修理する/vs-i; 直す/v5s
repeat     | VT01  | verb | 繰り返す/v5s
reply      | VT01  | verb | 答える/v1; 返事する/vs-i
request    | VT01  | verb | 頼む/v5m; 要求する/vs-i
rescue     | VT01  | verb | 救う/v5u; 救助する/vs-i
respect    | VT01  | verb | 尊敬する/vs-i
rob        | VT01  | verb | 奪う/v5u
roll       | VT01  | verb | 転がす/v5s
rub        | VT01  | verb | こする/v5r
satisfy    | VT01  | verb | 満足させる/v1
scare      | VT01  | verb | 怖がらせる/v1
search     | VT01  | verb | 探す/v5s; 検索する/vs-i
seize      | VT01  | verb | つかむ/v5m
shake      | VT01  | verb | 振る/v5r
shoot      | VT01  | verb | 撃つ/v5t
shut       | VT01  | verb | 閉める/v1
spell      | VT01  | verb | つづる/v5r
spill      | VT01  | verb | こぼす/v5s
split      | VT01  | verb | 分ける/v1; 割る/v5r
spread     | VT01  | verb | 広げる/v1; 広める/v1
steal      | VT01  | verb | 盗む/v5m
strike     | VT01  | verb | 打つ/v5t
suggest    | VT01  | verb | 提案する/vs-i
supply     | VT01  | verb | 供給する/vs-i
surround   | VT01  | verb | 囲む/v5m
suspect    | VT01  | verb | 疑う/v5u
taste      | VT01  | verb | 味わう/v5u
test       | VT01  | verb | 試験する/vs-i; 試す/v5s
threaten   | VT01  | verb | 脅す/v5s
tie        | VT01  | verb | 結ぶ/v5b
touch      | VT01  | verb | 触る/v5r; 触れる/v1
trust      | VT01  | verb | 信頼する/vs-i; 信じる/v1
upset      | VT01  | verb | 動揺させる/v1
warn       | VT01  | verb | 警告する/vs-i
waste      | VT01  | verb | 無駄にする/vs-i
welcome    | VT01  | verb | 歓迎する/vs-i
wrap       | VT01  | verb | 包む/v5m
# Common verbs: intransitive
arise      | VI01  | verb | 生じる/v1; 起こる/v5r
belong     | VI01  | verb | 属する/vs-s5
bend       | VI01  | verb | 曲がる/v5r
bleed      | VI01  | verb | 出血する/vs-i
blink      | VI01  | verb | まばたきする/vs-i
bloom      | VI01  | verb | 咲く/v5k
bow        | VI01  | verb | お辞儀する/vs-i
burn       | VI01  | verb | 燃える/v1
collapse   | VI01  | verb | 崩れる/v1; 倒れる/v1
compete    | VI01  | verb | 競争する/vs-i
cough      | VI01  | verb | 咳をする/vs-i
crash      | VI01  | verb | 衝突する/vs-i
crawl      | VI01  | verb | 這う/v5u
depend     | VI01  | verb | 頼る/v5r; 依存する/vs-i
depend on  | VT07  | verb, on | 頼る/v5r; 依存する/vs-i
make sure  | VT16  | verb | 確かめる/v1
# "make sure to" and a deed: seeing to it that it is done (…ようにする).
make sure  | VT28  | verb | 確かめる/v1
mean       | VT16  | verb | 意味する/vs-i
consist of | VT07  | verb, of | 成る/v5r
disappear  | VI01  | verb | 消える/v1; 見えなくなる/v5r
drown      | VI01  | verb | 溺れる/v1
emerge     | VI01  | verb | 現れる/v1
end        | VI01  | verb | 終わる/v5r
expand     | VI01  | verb | 広がる/v5r; 拡大する/vs-i
fade       | VI01  | verb | 薄れる/v1; 消えていく/v5k-s
fit        | VI01  | verb | 合う/v5u
float      | VI01  | verb | 浮かぶ/v5b
flow       | VI01  | verb | 流れる/v1
freeze     | VI01  | verb | 凍る/v5r
glow       | VI01  | verb | 輝く/v5k
graduate   | VI01  | verb | 卒業する/vs-i
hang       | VI01  | verb | 掛かる/v5r
hesitate   | VI01  | verb | ためらう/v5u
hurry      | VI01  | verb | 急ぐ/v5g
hurt       | VI01  | verb | 痛む/v5m
kneel      | VI01  | verb | ひざまずく/v5k
lean       | VI01  | verb | 寄りかかる/v5r
melt       | VI01  | verb | 溶ける/v1
matter     | VI01  | verb | 問題になる/v5r
nod        | VI01  | verb | うなずく/v5k
open       | VI01  | verb | 開く/v5k
close      | VI01  | verb | 閉まる/v5r
participate | VI01  | verb | 参加する/vs-i
pause      | VI01  | verb | 一時停止する/vs-i; 立ち止まる/v5r
pray       | VI01  | verb | 祈る/v5r
proceed    | VI01  | verb | 進む/v5m
quit       | VI01  | verb | やめる/v1
# "quit" with an object leaves a job or a habit ("quit the team": チームをやめた).
quit       | VT01  | verb | やめる/v1
# "quit" is its own past and participle ("She quit her job last year").
quit       | VT01  | verb.pastppl | <quit
quit       | VI01  | verb.pastppl | <quit
relax      | VI01  | verb | くつろぐ/v5g; リラックスする/vs-i
rely       | VI01  | verb | 頼る/v5r
respond    | VI01  | verb | 答える/v1; 反応する/vs-i
retire     | VI01  | verb | 引退する/vs-i
roll       | VI01  | verb | 転がる/v5r
rush       | VI01  | verb | 急ぐ/v5g
shake      | VI01  | verb | 震える/v1
shine      | VI01  | verb | 輝く/v5k; 光る/v5r
shout      | VI01  | verb | 叫ぶ/v5b
sigh       | VI01  | verb | ため息をつく/v5k
sink       | VI01  | verb | 沈む/v5m
slide      | VI01  | verb | 滑る/v5r
slip       | VI01  | verb | 滑る/v5r
smell      | VI01  | verb | におう/v5u
sound      | VI01  | verb | 聞こえる/v1
spin       | VI01  | verb | 回る/v5r
stare      | VI01  | verb | じっと見る/v1
succeed    | VI01  | verb | 成功する/vs-i
suffer     | VI01  | verb | 苦しむ/v5m
swing      | VI01  | verb | 揺れる/v1
smoke      | VI01  | verb | タバコを吸う/v5u
sneeze     | VI01  | verb | くしゃみをする/vs-i
tremble    | VI01  | verb | 震える/v1
vary       | VI01  | verb | 異なる/v5r; 変わる/v5r
vote       | VI01  | verb | 投票する/vs-i
wake       | VI01  | verb | 目覚める/v1
wander     | VI01  | verb | さまよう/v5u
whisper    | VI01  | verb | ささやく/v5k
yell       | VI01  | verb | 叫ぶ/v5b
# More particle and prepositional verbs: the particle is their second string
bring up   | VT07  | verb, up | 育てる/v1; 持ち出す/v5s
bring back | VT07  | verb, back | 持ち帰る/v5r
call back  | VT07  | verb, back | 折り返し電話する/vs-i
carry out  | VT07  | verb, out | 実行する/vs-i
check in   | VI03  | verb, in | チェックインする/vs-i
check out  | VI03  | verb, out | チェックアウトする/vs-i
clean up   | VT07  | verb, up | 片付ける/v1; 掃除する/vs-i
come in    | VI03  | verb, in | 入る/v5r
come out   | VI03  | verb, out | 出てくる/vk
come up    | VI03  | verb, up | 近づく/v5k; 持ち上がる/v5r
cut off    | VT07  | verb, off | 切り離す/v5s
fall down  | VI03  | verb, down | 倒れる/v1; 転ぶ/v5b
fill in    | VT07  | verb, in | 記入する/vs-i
fill out   | VT07  | verb, out | 記入する/vs-i
get back   | VI03  | verb, back | 戻る/v5r
get in     | VI03  | verb, in | 入る/v5r; 乗る/v5r
get off    | VT07  | verb, off | 降りる/v1
get on     | VT07  | verb, on | 乗る/v5r
get out    | VI03  | verb, out | 出る/v1
give back  | VT07  | verb, back | 返す/v5s
go away    | VI03  | verb, away | 立ち去る/v5r
go back    | VI03  | verb, back | 戻る/v5r; 帰る/v5r
go down    | VI03  | verb, down | 下がる/v5r; 降りる/v1
go in      | VI03  | verb, in | 入る/v5r
go on      | VI03  | verb, on | 続く/v5k
go up      | VI03  | verb, up | 上がる/v5r; 登る/v5r
grow up    | VI03  | verb, up | 育つ/v5t; 大人になる/v5r
log in     | VI03  | verb, in | ログインする/vs-i
log out    | VI03  | verb, out | ログアウトする/vs-i
hang up    | VT07  | verb, up | 電話を切る/v5r; 掛ける/v1
hold on    | VI03  | verb, on | 待つ/v5t
hurry up   | VI03  | verb, up | 急ぐ/v5g
keep on    | VI03  | verb, on | 続ける/v1
lie down   | VI03  | verb, down | 横になる/v5r
look up    | VT07  | verb, up | 調べる/v1
look up to | VT07  | verb, to | 尊敬する/vs-i
make up    | VT07  | verb, up | 作り上げる/v1; 構成する/vs-i
move in    | VI03  | verb, in | 引っ越して来る/vk
pay back   | VT07  | verb, back | 返す/v5s
point out  | VT07  | verb, out | 指摘する/vs-i
put away   | VT07  | verb, away | 片付ける/v1
put down   | VT07  | verb, down | 置く/v5k
put off    | VT07  | verb, off | 延期する/vs-i
put out    | VT07  | verb, out | 消す/v5s
run away   | VI03  | verb, away | 逃げる/v1
run out    | VI03  | verb, out | 尽きる/v1; なくなる/v5r
set up     | VT07  | verb, up | 設立する/vs-i; 設置する/vs-i
show up    | VI03  | verb, up | 現れる/v1
shut down  | VT07  | verb, down | 閉鎖する/vs-i; 停止する/vs-i
slow down  | VI03  | verb, down | 速度を落とす/v5s
take out   | VT07  | verb, out | 取り出す/v5s
take over  | VT07  | verb, over | 引き継ぐ/v5g
throw away | VT07  | verb, away | 捨てる/v1
try on     | VT07  | verb, on | 試着する/vs-i
turn down  | VT07  | verb, down | 断る/v5r
turn up    | VI03  | verb, up | 現れる/v1
wake up    | VT07  | verb, up | 起こす/v5s
work out   | VT07  | verb, out | 解決する/vs-i; 運動する/vs-i
write down | VT07  | verb, down | 書き留める/v1
ask for    | VT07  | verb, for | 求める/v1; 頼む/v5m
pay for    | VT07  | verb, for | 払う/v5u
search for | VT07  | verb, for | 探す/v5s
laugh at   | VT07  | verb, at | 笑う/v5u
think about | VT07  | verb, about | 考える/v1
talk about | VT07  | verb, about | 話す/v5s
deal with  | VT07  | verb, with | 扱う/v5u; 対処する/vs-i
care for   | VT07  | verb, for | 世話をする/vs-i
# Common adjectives
available  | ADJ   | adj | 利用できる/adj-pn; 手に入る/adj-pn
current    | ADJ   | adj | 現在の/adj-pn
local      | ADJ   | adj | 地元の/adj-pn; 地方の/adj-pn
national   | ADJ   | adj | 国の/adj-pn; 国家の/adj-pn
international | ADJ   | adj | 国際的/adj-na
social     | ADJ   | adj | 社会的/adj-na
political  | ADJ   | adj | 政治的/adj-na
economic   | ADJ   | adj | 経済的/adj-na
economically | ADV | adv | 経済的に/adv
human      | ADJ   | adj | 人間の/adj-pn
personal   | ADJ   | adj | 個人的/adj-na
private    | ADJ   | adj | 私的/adj-na; 個人の/adj-pn
general    | ADJ   | adj | 一般的/adj-na
particular | ADJ   | adj | 特定の/adj-pn; 特別/adj-na
specific   | ADJ   | adj | 具体的/adj-na; 特定の/adj-pn
major      | ADJ   | adj | 主要な/adj-pn
minor      | ADJ   | adj | 小さな/adj-pn; 重要でない/adj-pn
final      | ADJ   | adj | 最終の/adj-pn; 最後の/adj-pn
whole      | ADJ   | adj | 全体の/adj-pn; 全部の/adj-pn
entire     | ADJ   | adj | 全体の/adj-pn
necessary  | ADJ   | adj | 必要/adj-na
likely     | ADJ   | adj | ありそうな/adj-pn
unlikely   | ADJ   | adj | ありそうにない/adj-pn
impossible | ADJ   | adj | 不可能/adj-na
sorry      | ADJ   | adj | 申し訳ない/adj-i; 残念/adj-na
glad       | ADJ   | adj | 嬉しい/adj-i
pleased    | ADJ   | adj | 嬉しい/adj-i; 満足した/adj-pn
proud      | ADJ   | adj | 誇らしい/adj-i; 誇りに思う/adj-pn
angry      | ADJ   | adj | 怒った/adj-pn
upset      | ADJ   | adj | 動揺した/adj-pn
worried    | ADJ   | adj | 心配/adj-na
nervous    | ADJ   | adj | 緊張した/adj-pn
tired      | ADJ   | adj | 疲れた/adj-pn
sick       | ADJ   | adj | 病気/adj-na
healthy    | ADJ   | adj | 健康/adj-na
hungry     | ADJ   | adj | 空腹/adj-na; お腹がすいた/adj-pn
thirsty    | ADJ   | adj | のどが渇いた/adj-pn
lonely     | ADJ   | adj | 寂しい/adj-i
bored      | ADJ   | adj | 退屈した/adj-pn
boring     | ADJ   | adj | 退屈/adj-na; つまらない/adj-i
exciting   | ADJ   | adj | わくわくする/adj-pn
excited    | ADJ   | adj | 興奮した/adj-pn
funny      | ADJ   | adj | 面白い/adj-i; おかしい/adj-i
wonderful  | ADJ   | adj | 素晴らしい/adj-i
excellent  | ADJ   | adj | 優れた/adj-pn; 素晴らしい/adj-i
terrible   | ADJ   | adj | ひどい/adj-i
awful      | ADJ   | adj | ひどい/adj-i
horrible   | ADJ   | adj | 恐ろしい/adj-i
amazing    | ADJ   | adj | 驚くべき/adj-pn; すごい/adj-i
perfect    | ADJ   | adj | 完璧/adj-na
lovely     | ADJ   | adj | 素敵/adj-na; かわいい/adj-i
pretty     | ADJ   | adj | きれい/adj-na; かわいい/adj-i
cute       | ADJ   | adj | かわいい/adj-i
ugly       | ADJ   | adj | 醜い/adj-i
handsome   | ADJ   | adj | ハンサム/adj-na
clever     | ADJ   | adj | 賢い/adj-i
smart      | ADJ   | adj | 賢い/adj-i
stupid     | ADJ   | adj | 愚か/adj-na; ばかな/adj-pn
wise       | ADJ   | adj | 賢い/adj-i
honest     | ADJ   | adj | 正直/adj-na
polite     | ADJ   | adj | 丁寧/adj-na
rude       | ADJ   | adj | 失礼/adj-na
gentle     | ADJ   | adj | 優しい/adj-i
friendly   | ADJ   | adj | 親しい/adj-i; 友好的/adj-na
careful    | ADJ   | adj | 注意深い/adj-i
careless   | ADJ   | adj | 不注意/adj-na; 軽率/adj-na
brave      | ADJ   | adj | 勇敢/adj-na
calm       | ADJ   | adj | 穏やか/adj-na; 落ち着いた/adj-pn
loud       | ADJ   | adj | 大きい/adj-i; うるさい/adj-i
noisy      | ADJ   | adj | うるさい/adj-i
safe       | ADJ   | adj | 安全/adj-na
dangerous  | ADJ   | adj | 危険/adj-na; 危ない/adj-i
rich       | ADJ   | adj | 金持ちの/adj-pn; 豊か/adj-na
wealthy    | ADJ   | adj | 裕福/adj-na
empty      | ADJ   | adj | 空っぽ/adj-na; 空の/adj-pn
clean      | ADJ   | adj | きれい/adj-na; 清潔/adj-na
fresh      | ADJ   | adj | 新鮮/adj-na
dry        | ADJ   | adj | 乾いた/adj-pn
wet        | ADJ   | adj | ぬれた/adj-pn
thick      | ADJ   | adj | 厚い/adj-i
thin       | ADJ   | adj | 薄い/adj-i; 細い/adj-i
fat        | ADJ   | adj | 太った/adj-pn
deep       | ADJ   | adj | 深い/adj-i
shallow    | ADJ   | adj | 浅い/adj-i
wide       | ADJ   | adj | 広い/adj-i
broad      | ADJ   | adj | 広い/adj-i
narrow     | ADJ   | adj | 狭い/adj-i
tall       | ADJ   | adj | 高い/adj-i; 背が高い/adj-i
tiny       | ADJ   | adj | とても小さい/adj-i
giant      | ADJ   | adj | 巨大/adj-na
round      | ADJ   | adj | 丸い/adj-i
flat       | ADJ   | adj | 平らな/adj-pn
sharp      | ADJ   | adj | 鋭い/adj-i
smooth     | ADJ   | adj | 滑らか/adj-na
rough      | ADJ   | adj | 粗い/adj-i; 荒い/adj-i
sweet      | ADJ   | adj | 甘い/adj-i
bitter     | ADJ   | adj | 苦い/adj-i
sour       | ADJ   | adj | 酸っぱい/adj-i
spicy      | ADJ   | adj | 辛い/adj-i
far        | ADJ   | adj | 遠い/adj-i
close      | ADJ   | adj | 近い/adj-i; 親しい/adj-i
distant    | ADJ   | adj | 遠い/adj-i
open       | ADJ   | adj | 開いた/adj-pn
closed     | ADJ   | adj | 閉じた/adj-pn
alive      | ADJ   | adj | 生きている/adj-pn
dead       | ADJ   | adj | 死んだ/adj-pn
alone      | ADJ   | adj | 一人の/adj-pn
correct    | ADJ   | adj | 正しい/adj-i
false      | ADJ   | adj | 誤った/adj-pn
obvious    | ADJ   | adj | 明らか/adj-na
familiar   | ADJ   | adj | よく知られた/adj-pn; 親しい/adj-i
unusual    | ADJ   | adj | 珍しい/adj-i
rare       | ADJ   | adj | 珍しい/adj-i; まれ/adj-na
usual      | ADJ   | adj | いつもの/adj-pn
normal     | ADJ   | adj | 普通の/adj-pn; 正常/adj-na
regular    | ADJ   | adj | 定期的/adj-na; 普通の/adj-pn
typical    | ADJ   | adj | 典型的/adj-na
basic      | ADJ   | adj | 基本的/adj-na
central    | ADJ   | adj | 中心の/adj-pn
modern     | ADJ   | adj | 現代の/adj-pn; 近代的/adj-na
ancient    | ADJ   | adj | 古代の/adj-pn
traditional | ADJ   | adj | 伝統的/adj-na
native     | ADJ   | adj | 母国の/adj-pn; 生まれつきの/adj-pn
western    | ADJ   | adj | 西の/adj-pn; 西洋の/adj-pn
eastern    | ADJ   | adj | 東の/adj-pn
northern   | ADJ   | adj | 北の/adj-pn
southern   | ADJ   | adj | 南の/adj-pn
american   | ADJ   | adj | アメリカの/adj-pn
british    | ADJ   | adj | イギリスの/adj-pn
chinese    | ADJ   | adj | 中国の/adj-pn
european   | ADJ   | adj | ヨーロッパの/adj-pn
military   | ADJ   | adj | 軍の/adj-pn
medical    | ADJ   | adj | 医学の/adj-pn; 医療の/adj-pn
scientific | ADJ   | adj | 科学的/adj-na
physical   | ADJ   | adj | 身体の/adj-pn; 物理的/adj-na
mental     | ADJ   | adj | 精神的/adj-na
legal      | ADJ   | adj | 法律の/adj-pn; 合法的/adj-na
official   | ADJ   | adj | 公式の/adj-pn
popular    | ADJ   | adj | 人気のある/adj-pn
cultured   | ADJ   | adj | 教養のある/adj-pn
favorite   | ADJ   | adj | 大好きな/adj-pn; お気に入りの/adj-pn
favourite  | ADJ   | adj | 大好きな/adj-pn; お気に入りの/adj-pn
positive   | ADJ   | adj | 積極的/adj-na; 肯定的/adj-na
negative   | ADJ   | adj | 否定的/adj-na
active     | ADJ   | adj | 活発/adj-na
independent | ADJ   | adj | 独立した/adj-pn
responsible | ADJ   | adj | 責任がある/adj-pn
effective  | ADJ   | adj | 効果的/adj-na
useful     | ADJ   | adj | 役に立つ/adj-pn; 便利/adj-na
useless    | ADJ   | adj | 役に立たない/adj-pn
convenient | ADJ   | adj | 便利/adj-na
comfortable | ADJ   | adj | 快適/adj-na
valuable   | ADJ   | adj | 貴重/adj-na
significant | ADJ   | adj | 重要/adj-na
complex    | ADJ   | adj | 複雑/adj-na
complicated | ADJ   | adj | 複雑/adj-na
various    | ADJ   | adj | さまざまな/adj-pn
total      | ADJ   | adj | 全体の/adj-pn
equal      | ADJ   | adj | 等しい/adj-i
single     | ADJ   | adj | 一つの/adj-pn; 独身の/adj-pn
double     | ADJ   | adj | 二倍の/adj-pn
extra      | ADJ   | adj | 余分な/adj-pn
previous   | ADJ   | adj | 前の/adj-pn
following  | ADJ   | adj | 次の/adj-pn
former     | ADJ   | adj | 前の/adj-pn; 元の/adj-pn
daily      | ADJ   | adj | 毎日の/adj-pn
weekly     | ADJ   | adj | 毎週の/adj-pn
monthly    | ADJ   | adj | 毎月の/adj-pn
annual     | ADJ   | adj | 毎年の/adj-pn
nearby     | ADJ   | adj | 近くの/adj-pn
dear       | ADJ   | adj | 親愛なる/adj-pn; 大切/adj-na
crazy      | ADJ   | adj | 狂った/adj-pn; 夢中の/adj-pn
lucky      | ADJ   | adj | 幸運/adj-na; 運がいい/adj-pn
unhappy    | ADJ   | adj | 不幸/adj-na; 悲しい/adj-i
fine       | ADJ   | adj | 元気/adj-na; 立派/adj-na
ok         | ADJ   | adj | 大丈夫/adj-na
okay       | ADJ   | adj | 大丈夫/adj-na
silly      | ADJ   | adj | 愚か/adj-na; ばかな/adj-pn
violent    | ADJ   | adj | 暴力的/adj-na
powerful   | ADJ   | adj | 強力/adj-na
light      | ADJ   | adj | 軽い/adj-i
loose      | ADJ   | adj | 緩い/adj-i
tight      | ADJ   | adj | きつい/adj-i
firm       | ADJ   | adj | 堅い/adj-i
solid      | ADJ   | adj | 固い/adj-i; 堅固/adj-na
blind      | ADJ   | adj | 目が見えない/adj-pn
deaf       | ADJ   | adj | 耳が聞こえない/adj-pn
brown      | ADJ   | adj | 茶色の/adj-pn
yellow     | ADJ   | adj | 黄色い/adj-i
gray       | ADJ   | adj | 灰色の/adj-pn
grey       | ADJ   | adj | 灰色の/adj-pn
pink       | ADJ   | adj | ピンクの/adj-pn
purple     | ADJ   | adj | 紫の/adj-pn
golden     | ADJ   | adj | 金色の/adj-pn
pale       | ADJ   | adj | 青白い/adj-i
# Common adverbs
once       | ADV   | adv | 一度/adv; かつて/adv
ahead      | ADV   | adv | 前に/adv; 先に/adv
abroad     | ADV   | adv | 海外に/adv; 外国に/adv
alone      | ADV   | adv | 一人で/adv
aside      | ADV   | adv | わきに/adv
upstairs   | ADV   | adv | 上の階に/adv
downstairs | ADV   | adv | 下の階に/adv
nearby     | ADV   | adv | 近くに/adv
outside    | ADV   | adv | 外で/adv; 外に/adv
inside     | ADV   | adv | 中で/adv; 中に/adv
forward    | ADV   | adv | 前へ/adv
backward   | ADV   | adv | 後ろへ/adv
far        | ADV   | adv | 遠くに/adv
immediately | ADV   | adv | すぐに/adv; 直ちに/adv
finally    | ADV   | adv | ついに/adv; 最後に/adv
eventually | ADV   | adv | 結局/adv; ついに/adv
lately     | ADV   | adv | 最近/adv
currently  | ADV   | adv | 現在/adv
previously | ADV   | adv | 以前に/adv
originally | ADV   | adv | もともと/adv
forever    | ADV   | adv | 永遠に/adv
absolutely | ADV   | adv | 絶対に/adv; まったく/adv
especially | ADV   | adv | 特に/adv
particularly | ADV   | adv | 特に/adv
generally  | ADV   | adv | 一般に/adv
mostly     | ADV   | adv | 主に/adv; たいてい/adv
mainly     | ADV   | adv | 主に/adv
largely    | ADV   | adv | 主に/adv; 大部分は/adv
simply     | ADV   | adv | 単に/adv; 簡単に/adv
truly      | ADV   | adv | 本当に/adv
definitely | ADV   | adv | 確かに/adv; 間違いなく/adv
surely     | ADV   | adv | 確かに/adv; きっと/adv
possibly   | ADV   | adv | もしかすると/adv
quite      | ADV   | adv | かなり/adv; まったく/adv
fairly     | ADV   | adv | かなり/adv; 公平に/adv
somewhat   | ADV   | adv | いくらか/adv; やや/adv
slightly   | ADV   | adv | わずかに/adv; 少し/adv
extremely  | ADV   | adv | 非常に/adv; 極めて/adv
terribly   | ADV   | adv | ひどく/adv
seriously  | ADV   | adv | 真剣に/adv; 深刻に/adv
badly      | ADV   | adv | ひどく/adv; 下手に/adv
properly   | ADV   | adv | きちんと/adv; 適切に/adv
correctly  | ADV   | adv | 正しく/adv
quietly    | ADV   | adv | 静かに/adv
loudly     | ADV   | adv | 大声で/adv
gently     | ADV   | adv | 優しく/adv; そっと/adv
softly     | ADV   | adv | 柔らかく/adv; そっと/adv
happily    | ADV   | adv | 幸せに/adv; 楽しく/adv
sadly      | ADV   | adv | 悲しそうに/adv; 残念ながら/adv
fortunately | ADV   | adv | 幸運にも/adv; 幸い/adv
unfortunately | ADV   | adv | 残念ながら/adv; 不運にも/adv
luckily    | ADV   | adv | 幸運にも/adv
strongly   | ADV   | adv | 強く/adv
deeply     | ADV   | adv | 深く/adv
widely     | ADV   | adv | 広く/adv
freely     | ADV   | adv | 自由に/adv
safely     | ADV   | adv | 安全に/adv
regularly  | ADV   | adv | 定期的に/adv
constantly | ADV   | adv | 絶えず/adv
frequently | ADV   | adv | 頻繁に/adv; しばしば/adv
rarely     | ADV   | adv | めったに/adv
seldom     | ADV   | adv | めったに/adv
# Adverbs that say "not" or "almost not" and may stand first with the subject after the
# auxiliary ("Rarely do we meet", "Little did she know"): めったに or ほとんど before the negated verb.
rarely     | NEG-ADV |  | めったに/adv
seldom     | NEG-ADV |  | めったに/adv
hardly     | NEG-ADV |  | ほとんど/adv
scarcely   | NEG-ADV |  | ほとんど/adv
little     | NEG-ADV |  | ほとんど/adv
by no means | NEG-ADV |  | 決して/adv
in no way | NEG-ADV |  | 決して/adv
occasionally | ADV   | adv | 時々/adv; たまに/adv
normally   | ADV   | adv | 普通は/adv; 通常/adv
typically  | ADV   | adv | 典型的に/adv; 普通は/adv
basically  | ADV   | adv | 基本的に/adv
personally | ADV   | adv | 個人的に/adv
officially | ADV   | adv | 公式に/adv
publicly   | ADV   | adv | 公に/adv
gradually  | ADV   | adv | 徐々に/adv; 次第に/adv
briefly    | ADV   | adv | 簡単に/adv; 少しの間/adv
instantly  | ADV   | adv | 即座に/adv
shortly    | ADV   | adv | まもなく/adv
anymore    | ADV   | adv | もう/adv
approximately | ADV   | adv | およそ/adv; 約/adv
approximately | ABOUT |  | 約/pref
roughly    | ABOUT |  | 約/pref
roughly    | ADV   | adv | およそ/adv; 大まかに/adv
altogether | ADV   | adv | 全部で/adv; まったく/adv
daily      | ADV   | adv | 毎日/adv
home       | ADV   | adv | 家に/adv; 家へ/adv
online     | ADV   | adv | オンラインで/adv
# More common nouns
account    | N     | noun | 口座/n; 説明/n
action     | N     | noun | 行動/n
activity   | N     | noun | 活動/n
advantage  | N     | noun | 利点/n
advertisement | N     | noun | 広告/n
agency     | N     | noun | 機関/n; 代理店/n
agent      | N     | noun | 代理人/n
apology    | N     | noun | 謝罪/n
appearance | N     | noun | 外見/n; 出現/n
application | N     | noun | 申し込み/n; 応用/n
appointment | N     | noun | 約束/n; 予約/n
argument   | N     | noun | 議論/n; 口論/n
arrival    | N     | noun | 到着/n
aspect     | N     | noun | 面/n; 側面/n
assistant  | N     | noun | 助手/n
association | N     | noun | 協会/n; 連合/n
attempt    | N     | noun | 試み/n
attitude   | N     | noun | 態度/n
background | N     | noun | 背景/n
balance    | N     | noun | バランス/n; 残高/n
band       | N     | noun | バンド/n; 帯/n
base       | N     | noun | 基礎/n; 基地/n
basket     | N     | noun | かご/n
battery    | N     | noun | 電池/n
beginning  | N     | noun | 始め/n; 最初/n
behavior   | N     | noun | 行動/n; 振る舞い/n
behaviour  | N     | noun | 行動/n; 振る舞い/n
bell       | N     | noun | ベル/n; 鐘/n
belt       | N     | noun | ベルト/n
bit        | N     | noun | ビット/n; 少し/n
blade      | N     | noun | 刃/n
board      | N     | noun | 板/n; 委員会/n
branch     | N     | noun | 枝/n; 支店/n
brand      | N     | noun | 銘柄/n; ブランド/n
brick      | N     | noun | れんが/n
bucket     | N     | noun | バケツ/n
button     | N     | noun | ボタン/n
cable      | N     | noun | ケーブル/n
candle     | N     | noun | ろうそく/n
candidate  | N     | noun | 候補者/n
cap        | N     | noun | 帽子/n; ふた/n
category   | N     | noun | 部門/n; 範疇/n
ceiling    | N     | noun | 天井/n
cell       | N     | noun | 細胞/n; 独房/n
chairman   | N     | noun | 議長/n
challenge  | N     | noun | 挑戦/n
championship | N     | noun | 選手権/n
channel    | N     | noun | チャンネル/n; 水路/n
charity    | N     | noun | 慈善/n; 慈善団体/n
chart      | N     | noun | 図表/n
chest      | N     | noun | 胸/n
chief      | N     | noun | 主任/n; 長/n
cigarette  | N     | noun | タバコ/n
client     | N     | noun | 顧客/n; 依頼人/n
coach      | N     | noun | コーチ/n
collection | N     | noun | 収集/n; コレクション/n
colleague  | N     | noun | 同僚/n
column     | N     | noun | 柱/n; 欄/n
comment    | N     | noun | 意見/n; コメント/n
committee  | N     | noun | 委員会/n
competition | N     | noun | 競争/n; 大会/n
complaint  | N     | noun | 不平/n; 苦情/n
concept    | N     | noun | 概念/n
concern    | N     | noun | 心配/n; 関心/n
conclusion | N     | noun | 結論/n
conference | N     | noun | 会議/n
conflict   | N     | noun | 対立/n; 紛争/n
consequence | N     | noun | 結果/n
contest    | N     | noun | コンテスト/n; 競争/n
context    | N     | noun | 文脈/n; 状況/n
contribution | N     | noun | 貢献/n; 寄付/n
copy       | N     | noun | 写し/n; コピー/n
council    | N     | noun | 議会/n; 評議会/n
counter    | N     | noun | カウンター/n
county     | N     | noun | 郡/n
crew       | N     | noun | 乗組員/n
criticism  | N     | noun | 批判/n
crop       | N     | noun | 作物/n
currency   | N     | noun | 通貨/n
curtain    | N     | noun | カーテン/n
cycle      | N     | noun | 周期/n; 循環/n
debate     | N     | noun | 討論/n
debt       | N     | noun | 借金/n
decade     | N     | noun | 十年/n
definition | N     | noun | 定義/n
delivery   | N     | noun | 配達/n
demand     | N     | noun | 需要/n; 要求/n
department | N     | noun | 部/n; 学科/n
deposit    | N     | noun | 預金/n; 手付金/n
description | N     | noun | 説明/n; 描写/n
desire     | N     | noun | 欲望/n; 願望/n
device     | N     | noun | 装置/n
diet       | N     | noun | 食事/n; ダイエット/n
difficulty | N     | noun | 困難/n
director   | N     | noun | 監督/n; 取締役/n
disaster   | N     | noun | 災害/n
discount   | N     | noun | 割引/n
discovery  | N     | noun | 発見/n
district   | N     | noun | 地区/n
draft      | N     | noun | 下書き/n
drawing    | N     | noun | 絵/n; 図面/n
drug       | N     | noun | 薬/n; 麻薬/n
element    | N     | noun | 要素/n
emergency  | N     | noun | 緊急/n; 非常事態/n
employer   | N     | noun | 雇用主/n
entry      | N     | noun | 入場/n; 項目/n
episode    | N     | noun | 一話/n; 出来事/n
equation   | N     | noun | 方程式/n
essay      | N     | noun | 随筆/n; 小論文/n
estate     | N     | noun | 財産/n; 地所/n
exhibition | N     | noun | 展示会/n
expert     | N     | noun | 専門家/n
explanation | N     | noun | 説明/n
expression | N     | noun | 表現/n; 表情/n
extent     | N     | noun | 程度/n
factor     | N     | noun | 要因/n
fan        | N     | noun | ファン/n; 扇風機/n
feature    | N     | noun | 特徴/n
fee        | N     | noun | 料金/n
festival   | N     | noun | 祭り/n
fiction    | N     | noun | 小説/n; 作り話/n
finding    | N     | noun | 発見/n
flight     | N     | noun | 飛行/n; 便/n
# A reservation is a booking (予約), before edict's 保留 (holding back).
reservation | N    | noun | 予約/n; 保留/n
focus      | N     | noun | 焦点/n
football   | N     | noun | サッカー/n
format     | N     | noun | 形式/n
formula    | N     | noun | 公式/n
foundation | N     | noun | 基礎/n; 財団/n
frame      | N     | noun | 枠/n
function   | N     | noun | 機能/n
fund       | N     | noun | 資金/n
gap        | N     | noun | 隙間/n; 差/n
garage     | N     | noun | 車庫/n
generation | N     | noun | 世代/n
ground     | N     | noun | 地面/n
guard      | N     | noun | 警備員/n
guitar     | N     | noun | ギター/n
guide      | N     | noun | 案内/n; ガイド/n
honor      | N     | noun | 名誉/n
host       | N     | noun | 主人/n; 司会者/n
host       | VT01  | verb | 主催する/vs-i; ホストする/vs-i
household  | N     | noun | 家庭/n; 世帯/n
housewife  | N     | noun | 主婦/n
impact     | N     | noun | 影響/n; 衝撃/n
impression | N     | noun | 印象/n
improvement | N     | noun | 改善/n
incident   | N     | noun | 事件/n
income     | N     | noun | 収入/n
injury     | N     | noun | けが/n
instance   | N     | noun | 例/n
institution | N     | noun | 機関/n
instruction | N     | noun | 指示/n; 説明/n
interview  | N     | noun | 面接/n; インタビュー/n
introduction | N     | noun | 紹介/n; 導入/n
investment | N     | noun | 投資/n
invitation | N     | noun | 招待/n
jacket     | N     | noun | 上着/n; ジャケット/n
joint      | N     | noun | 関節/n
journal    | N     | noun | 日誌/n; 雑誌/n
judgment   | N     | noun | 判断/n
kingdom    | N     | noun | 王国/n
knee       | N     | noun | 膝/n
label      | N     | noun | ラベル/n
lack       | N     | noun | 不足/n
ladder     | N     | noun | はしご/n
landscape  | N     | noun | 景色/n
lecture    | N     | noun | 講義/n
limit      | N     | noun | 限界/n; 制限/n
loan       | N     | noun | ローン/n; 貸付/n
lock       | N     | noun | 錠/n
lord       | N     | noun | 君主/n; 主/n
majority   | N     | noun | 大多数/n
mark       | N     | noun | 印/n
master     | N     | noun | 主人/n; 名人/n
material   | N     | noun | 材料/n
mess       | N     | noun | 混乱/n; 散らかった状態/n
mission    | N     | noun | 使命/n
mood       | N     | noun | 気分/n
motor      | N     | noun | モーター/n
movement   | N     | noun | 運動/n; 動き/n
mystery    | N     | noun | 謎/n
nail       | N     | noun | 爪/n; くぎ/n
negotiation | N     | noun | 交渉/n
nest       | N     | noun | 巣/n
net        | N     | noun | 網/n; ネット/n
occasion   | N     | noun | 場合/n; 機会/n
operation  | N     | noun | 手術/n; 操作/n
option     | N     | noun | 選択肢/n
organization | N     | noun | 組織/n
organisation | N     | noun | 組織/n
outcome    | N     | noun | 結果/n
package    | N     | noun | 小包/n
painting   | N     | noun | 絵/n
palace     | N     | noun | 宮殿/n
panel      | N     | noun | 板/n; 委員会/n
passenger  | N     | noun | 乗客/n
passport   | N     | noun | 旅券/n; パスポート/n
payment    | N     | noun | 支払い/n
peak       | N     | noun | 頂上/n
penalty    | N     | noun | 罰/n
performance | N     | noun | 演技/n; 性能/n
permission | N     | noun | 許可/n
phase      | N     | noun | 段階/n
philosophy | N     | noun | 哲学/n
poet       | N     | noun | 詩人/n
politician | N     | noun | 政治家/n
port       | N     | noun | 港/n
portion    | N     | noun | 部分/n
post       | N     | noun | 郵便/n; 地位/n
pot        | N     | noun | 鍋/n; つぼ/n
potato     | N     | noun | じゃがいも/n
preference | N     | noun | 好み/n
preparation | N     | noun | 準備/n
pressure   | N     | noun | 圧力/n
principle  | N     | noun | 原理/n; 原則/n
priority   | N     | noun | 優先/n
procedure  | N     | noun | 手続き/n
profession | N     | noun | 職業/n
professor  | N     | noun | 教授/n
property   | N     | noun | 財産/n; 性質/n
proportion | N     | noun | 割合/n
proposal   | N     | noun | 提案/n
protection | N     | noun | 保護/n
purchase   | N     | noun | 購入/n
quantity   | N     | noun | 量/n
quarter    | N     | noun | 四分の一/n; １５分/n
queue      | N     | noun | 列/n
rank       | N     | noun | 地位/n; 階級/n
reaction   | N     | noun | 反応/n
reality    | N     | noun | 現実/n
receipt    | N     | noun | 領収書/n
# A bill for goods or work sent to a customer: 請求書 in today's offices, before the shipping note
# (送り状) that the dictionary gives first.
invoice    | N     | noun | 請求書/n; 送り状/n
reception  | N     | noun | 受付/n; 歓迎会/n
recording  | N     | noun | 録音/n
reference  | N     | noun | 参照/n
reflection | N     | noun | 反射/n; 反省/n
refrigerator | N     | noun | 冷蔵庫/n
regret     | N     | noun | 後悔/n
reputation | N     | noun | 評判/n
requirement | N     | noun | 必要条件/n
resident   | N     | noun | 住民/n
resource   | N     | noun | 資源/n
response   | N     | noun | 反応/n; 返答/n
responsibility | N     | noun | 責任/n
review     | N     | noun | 批評/n; 復習/n
revolution | N     | noun | 革命/n
reward     | N     | noun | 報酬/n; ほうび/n
route      | N     | noun | 道筋/n; ルート/n
routine    | N     | noun | 日課/n
sample     | N     | noun | 見本/n; サンプル/n
scale      | N     | noun | 規模/n; 目盛り/n
schedule   | N     | noun | 予定/n; 予定表/n
scheme     | N     | noun | 計画/n
score      | N     | noun | 得点/n
secretary  | N     | noun | 秘書/n
section    | N     | noun | 部分/n; 区域/n
sector     | N     | noun | 部門/n
selection  | N     | noun | 選択/n
session    | N     | noun | セッション/n; 会期/n
setting    | N     | noun | 設定/n; 背景/n
shadow     | N     | noun | 影/n
shock      | N     | noun | 衝撃/n
shot       | N     | noun | 発砲/n; 一撃/n
signature  | N     | noun | 署名/n
skirt      | N     | noun | スカート/n
slice      | N     | noun | 一切れ/n
sock       | N     | noun | 靴下/n
solution   | N     | noun | 解決/n; 解決策/n
speaker    | N     | noun | 話し手/n; スピーカー/n
speed      | N     | noun | 速さ/n; 速度/n
spot       | N     | noun | 場所/n; 点/n
staff      | N     | noun | 職員/n
standard   | N     | noun | 基準/n; 標準/n
statement  | N     | noun | 声明/n; 陳述/n
strategy   | N     | noun | 戦略/n
strength   | N     | noun | 力/n; 強さ/n
stress     | N     | noun | ストレス/n; 圧力/n
string     | N     | noun | ひも/n
structure  | N     | noun | 構造/n
studio     | N     | noun | スタジオ/n
suggestion | N     | noun | 提案/n
suit       | N     | noun | スーツ/n
supermarket | N     | noun | スーパー/n
survey     | N     | noun | 調査/n
sweater    | N     | noun | セーター/n
switch     | N     | noun | スイッチ/n
tail       | N     | noun | 尾/n; しっぽ/n
target     | N     | noun | 目標/n; 的/n
teaching   | N     | noun | 教え/n
tendency   | N     | noun | 傾向/n
tension    | N     | noun | 緊張/n
territory  | N     | noun | 領土/n
thief      | N     | noun | 泥棒/n
threat     | N     | noun | 脅威/n
throat     | N     | noun | 喉/n
tip        | N     | noun | 先端/n; チップ/n
tongue     | N     | noun | 舌/n
tower      | N     | noun | 塔/n
track      | N     | noun | 跡/n; 線路/n
trend      | N     | noun | 傾向/n
trial      | N     | noun | 裁判/n; 試み/n
trick      | N     | noun | 策略/n; 手品/n
tune       | N     | noun | 曲/n
twin       | N     | noun | 双子/n
union      | N     | noun | 組合/n; 連合/n
unit       | N     | noun | 単位/n
variety    | N     | noun | 多様性/n; 種類/n
vehicle    | N     | noun | 乗り物/n; 車両/n
version    | N     | noun | バージョン/n; 版/n
victim     | N     | noun | 犠牲者/n; 被害者/n
video      | N     | noun | ビデオ/n; 動画/n
volume     | N     | noun | 音量/n; 巻/n
volunteer  | N     | noun | ボランティア/n
wage       | N     | noun | 賃金/n
wallet     | N     | noun | 財布/n
warning    | N     | noun | 警告/n
weakness   | N     | noun | 弱点/n
wing       | N     | noun | 翼/n
winner     | N     | noun | 勝者/n
witness    | N     | noun | 目撃者/n; 証人/n
wound      | N     | noun | 傷/n
zone       | N     | noun | 地帯/n
land       | N     | noun | 土地/n; 陸/n
step       | N     | noun | 一歩/n; 段階/n
individual | N     | noun | 個人/n
campaign   | N     | noun | キャンペーン/n; 運動/n
stock      | N     | noun | 在庫/n; 株/n
defense    | N     | noun | 防衛/n; 守備/n
defence    | N     | noun | 防衛/n; 守備/n
consumer   | N     | noun | 消費者/n
bar        | N     | noun | 棒/n; バー/n
sheet      | N     | noun | シート/n; シーツ/n
pie        | N     | noun | パイ/n
glove      | N     | noun | 手袋/n
tape       | N     | noun | テープ/n
stomach    | N     | noun | 胃/n; お腹/n
pace       | N     | noun | 速度/n; ペース/n
burden     | N     | noun | 負担/n; 重荷/n
pole       | N     | noun | 棒/n; 極/n
theme      | N     | noun | テーマ/n; 主題/n
victory    | N     | noun | 勝利/n
# More common verbs
acquire    | VT01  | verb | 獲得する/vs-i; 得る/v1
advise     | VT01  | verb | 忠告する/vs-i; 勧める/v1
appreciate | VT01  | verb | 感謝する/vs-i; 評価する/vs-i
approach   | VT01  | verb | 近づく/v5k
approve    | VT01  | verb | 承認する/vs-i
argue      | VT01  | verb | 主張する/vs-i; 議論する/vs-i
assist     | VT01  | verb | 手伝う/v5u
attach     | VT01  | verb | 付ける/v1; 添付する/vs-i
bless      | VT01  | verb | 祝福する/vs-i
breed      | VT01  | verb | 育てる/v1
brush      | VT01  | verb | 磨く/v5k
capture    | VT01  | verb | 捕らえる/v1
carve      | VT01  | verb | 彫る/v5r
chew       | VT01  | verb | 噛む/v5m
combine    | VT01  | verb | 組み合わせる/v1
commit     | VT01  | verb | 犯す/v5s
communicate | VT01  | verb | 伝える/v1
complain   | VT01  | verb | 不平を言う/v5u
conduct    | VT01  | verb | 行う/v5u; 指揮する/vs-i
construct  | VT01  | verb | 建設する/vs-i
consult    | VT01  | verb | 相談する/vs-i
consume    | VT01  | verb | 消費する/vs-i
convince   | VT01  | verb | 納得させる/v1; 説得する/vs-i
criticize  | VT01  | verb | 批判する/vs-i
criticise  | VT01  | verb | 批判する/vs-i
define     | VT01  | verb | 定義する/vs-i
demonstrate | VT01  | verb | 示す/v5s; 実演する/vs-i
desire     | VT01  | verb | 望む/v5m
detect     | VT01  | verb | 見つける/v1; 検出する/vs-i
dig        | VT01  | verb | 掘る/v5r
disappoint | VT01  | verb | 失望させる/v1
display    | VT01  | verb | 展示する/vs-i; 表示する/vs-i
distribute | VT01  | verb | 配る/v5r
disturb    | VT01  | verb | 邪魔する/vs-i
download   | VT01  | verb | ダウンロードする/vs-i
# The deed of a computer as a noun too ("start the download", "The update is installed"): the
# dictionary lists these words as verbs only.
download   | N     | noun | ダウンロード/n
upload     | N     | noun | アップロード/n
update     | N     | noun | 更新/n; アップデート/n
reboot     | N     | noun | 再起動/n
# A core word keeps only the readings that WordNet's tagged text shows in use, and it shows none
# for these verbs: their verb lines keep them verbs ("Upload the file", "Format the disk").
upload     | VT01  | verb | アップロードする/vs-i
reboot     | VT01  | verb | 再起動する/vs-i
format     | VT01  | verb | フォーマットする/vs-i
# Office and computer work done to a thing, said with the noun's own word: its noun line here keeps
# WordNet's untagged verb out, so the verb is listed too ("Queue the job", "The campaign targets
# students", "Reference the manual", "Route the call to the desk"). Not "email": its -s form would
# read "two emails" as a verb.
queue      | VT01  | verb | キューに入れる/v1
target     | VT01  | verb | 対象にする/vs-i
reference  | VT01  | verb | 参照する/vs-i
route      | VT01  | verb | 転送する/vs-i
educate    | VT01  | verb | 教育する/vs-i
eliminate  | VT01  | verb | 除く/v5k
embrace    | VT01  | verb | 抱きしめる/v1
enable     | VT01  | verb | 可能にする/vs-i
estimate   | VT01  | verb | 見積もる/v5r
evaluate   | VT01  | verb | 評価する/vs-i
exclude    | VT01  | verb | 除外する/vs-i
expose     | VT01  | verb | さらす/v5s
extend     | VT01  | verb | 延ばす/v5s; 広げる/v1
fetch      | VT01  | verb | 取って来る/vk
grab       | VT01  | verb | つかむ/v5m
grant      | VT01  | verb | 与える/v1; 認める/v1
guarantee  | VT01  | verb | 保証する/vs-i
hug        | VT01  | verb | 抱きしめる/v1
hunt       | VT01  | verb | 狩る/v5r
impress    | VT01  | verb | 感動させる/v1
injure     | VT01  | verb | 傷つける/v1
insist     | VT01  | verb | 主張する/vs-i
inspect    | VT01  | verb | 検査する/vs-i
install    | VT01  | verb | 設置する/vs-i; インストールする/vs-i
interrupt  | VT01  | verb | 邪魔する/vs-i; 中断する/vs-i
investigate | VT01  | verb | 調査する/vs-i
justify    | VT01  | verb | 正当化する/vs-i
lay        | VT01  | verb | 置く/v5k; 横たえる/v1
limit      | VT01  | verb | 制限する/vs-i
mend       | VT01  | verb | 直す/v5s
memorize   | VT01  | verb | 暗記する/vs-i
modify     | VT01  | verb | 修正する/vs-i
monitor    | VT01  | verb | 監視する/vs-i
obey       | VT01  | verb | 従う/v5u
oppose     | VT01  | verb | 反対する/vs-i
overcome   | VT01  | verb | 克服する/vs-i
owe        | VT01  | verb | 借りている/v1
persuade   | VT01  | verb | 説得する/vs-i
possess    | VT01  | verb | 所有する/vs-i
postpone   | VT01  | verb | 延期する/vs-i
pronounce  | VT01  | verb | 発音する/vs-i
propose    | VT01  | verb | 提案する/vs-i
purchase   | VT01  | verb | 購入する/vs-i
pursue     | VT01  | verb | 追う/v5u; 追求する/vs-i
quote      | VT01  | verb | 引用する/vs-i
recover    | VT01  | verb | 回復する/vs-i
reflect    | VT01  | verb | 反映する/vs-i; 映す/v5s
register   | VT01  | verb | 登録する/vs-i
regret     | VT01  | verb | 後悔する/vs-i
relate     | VT01  | verb | 関連づける/v1
reserve    | VT01  | verb | 予約する/vs-i
resist     | VT01  | verb | 抵抗する/vs-i
reveal     | VT01  | verb | 明らかにする/vs-i
review     | VT01  | verb | 見直す/v5s; 復習する/vs-i
reward     | VT01  | verb | 報いる/v1
scratch    | VT01  | verb | 引っかく/v5k
separate   | VT01  | verb | 分ける/v1
settle     | VT01  | verb | 解決する/vs-i; 落ち着かせる/v1
shave      | VT01  | verb | 剃る/v5r
shift      | VT01  | verb | 移す/v5s
sew        | VT01  | verb | 縫う/v5u
squeeze    | VT01  | verb | 絞る/v5r
stick      | VT01  | verb | 貼る/v5r; 刺す/v5s
stir       | VT01  | verb | かき混ぜる/v1
stretch    | VT01  | verb | 伸ばす/v5s
submit     | VT01  | verb | 提出する/vs-i
substitute | VT01  | verb | 代用する/vs-i
swallow    | VT01  | verb | 飲み込む/v5m
translate  | VT01  | verb | 翻訳する/vs-i; 訳す/v5s
treat      | VT01  | verb | 扱う/v5u; 治療する/vs-i
unlock     | VT01  | verb | 開ける/v1
update     | VT01  | verb | 更新する/vs-i
urge       | VT01  | verb | 促す/v5s
weigh      | VT01  | verb | 量る/v5r
wipe       | VT01  | verb | 拭く/v5k
excite     | VT01  | verb | 興奮させる/v1; わくわくさせる/v1
# More intransitive verbs
apologize  | VI01  | verb | 謝る/v5r
apologise  | VI01  | verb | 謝る/v5r
bark       | VI01  | verb | 吠える/v1
behave     | VI01  | verb | 振る舞う/v5u
blush      | VI01  | verb | 赤面する/vs-i
boast      | VI01  | verb | 自慢する/vs-i
bounce     | VI01  | verb | 弾む/v5m
cheat      | VI01  | verb | ずるをする/vs-i
chat       | VI01  | verb | おしゃべりする/vs-i
commute    | VI01  | verb | 通勤する/vs-i
concentrate | VI01  | verb | 集中する/vs-i
cooperate  | VI01  | verb | 協力する/vs-i
dive       | VI01  | verb | 飛び込む/v5m; 潜る/v5r
drift      | VI01  | verb | 漂う/v5u
explode    | VI01  | verb | 爆発する/vs-i
faint      | VI01  | verb | 気絶する/vs-i
flee       | VI01  | verb | 逃げる/v1
gamble     | VI01  | verb | 賭ける/v1
gaze       | VI01  | verb | 見つめる/v1
hike       | VI01  | verb | ハイキングする/vs-i
hop        | VI01  | verb | 跳ぶ/v5b
interfere  | VI01  | verb | 干渉する/vs-i
jog        | VI01  | verb | ジョギングする/vs-i
knock      | VI01  | verb | ノックする/vs-i
marry      | VI01  | verb | 結婚する/vs-i
operate    | VI01  | verb | 動く/v5k; 手術する/vs-i
recover    | VI01  | verb | 回復する/vs-i
reply      | VI01  | verb | 答える/v1
resign     | VI01  | verb | 辞任する/vs-i
rot        | VI01  | verb | 腐る/v5r
scream     | VI01  | verb | 叫ぶ/v5b
settle     | VI01  | verb | 落ち着く/v5k
shiver     | VI01  | verb | 震える/v1
skate      | VI01  | verb | スケートをする/vs-i
ski        | VI01  | verb | スキーをする/vs-i
snore      | VI01  | verb | いびきをかく/v5k
sparkle    | VI01  | verb | きらめく/v5k
spread     | VI01  | verb | 広がる/v5r
sweat      | VI01  | verb | 汗をかく/v5k
tend       | VI01  | verb | 傾向がある/v5r-i
thrive     | VI01  | verb | 栄える/v1
vanish     | VI01  | verb | 消える/v1
weep       | VI01  | verb | 泣く/v5k
wink       | VI01  | verb | ウインクする/vs-i
# More common adjectives
everyday   | ADJ   | adj | 日常の/adj-pn; 毎日の/adj-pn
absent     | ADJ   | adj | 欠席の/adj-pn; 不在の/adj-pn
accurate   | ADJ   | adj | 正確/adj-na
actual     | ADJ   | adj | 実際の/adj-pn
additional | ADJ   | adj | 追加の/adj-pn
adequate   | ADJ   | adj | 十分/adj-na; 適切/adj-na
advanced   | ADJ   | adj | 進んだ/adj-pn; 上級の/adj-pn
aggressive | ADJ   | adj | 攻撃的/adj-na
anxious    | ADJ   | adj | 心配/adj-na; 不安/adj-na
appropriate | ADJ   | adj | 適切/adj-na
ashamed    | ADJ   | adj | 恥ずかしい/adj-i
asleep     | ADJ   | adj | 眠っている/adj-pn
automatic  | ADJ   | adj | 自動の/adj-pn
average    | ADJ   | adj | 平均の/adj-pn; 普通の/adj-pn
aware      | ADJ   | adj | 気づいている/adj-pn
awake      | ADJ   | adj | 目が覚めている/adj-pn
cheerful   | ADJ   | adj | 陽気/adj-na; 明るい/adj-i
chemical   | ADJ   | adj | 化学の/adj-pn
civil      | ADJ   | adj | 市民の/adj-pn
classic    | ADJ   | adj | 古典的/adj-na
commercial | ADJ   | adj | 商業の/adj-pn
competitive | ADJ   | adj | 競争の/adj-pn
confident  | ADJ   | adj | 自信がある/adj-pn
conscious  | ADJ   | adj | 意識している/adj-pn
considerable | ADJ   | adj | かなりの/adj-pn
constant   | ADJ   | adj | 絶え間ない/adj-i; 一定の/adj-pn
creative   | ADJ   | adj | 創造的/adj-na
critical   | ADJ   | adj | 批判的/adj-na; 重大/adj-na
cruel      | ADJ   | adj | 残酷/adj-na
curious    | ADJ   | adj | 好奇心の強い/adj-pn; 奇妙/adj-na
cultural   | ADJ   | adj | 文化の/adj-pn; 文化的/adj-na
democratic | ADJ   | adj | 民主的/adj-na
desperate  | ADJ   | adj | 必死の/adj-pn
digital    | ADJ   | adj | デジタルの/adj-pn
direct     | ADJ   | adj | 直接の/adj-pn
dramatic   | ADJ   | adj | 劇的/adj-na
eager      | ADJ   | adj | 熱心/adj-na
educational | ADJ   | adj | 教育の/adj-pn
efficient  | ADJ   | adj | 効率的/adj-na
elder      | ADJ   | adj | 年上の/adj-pn
elderly    | ADJ   | adj | 年配の/adj-pn
electric   | ADJ   | adj | 電気の/adj-pn
electronic | ADJ   | adj | 電子の/adj-pn
emotional  | ADJ   | adj | 感情的/adj-na
enormous   | ADJ   | adj | 巨大/adj-na
environmental | ADJ   | adj | 環境の/adj-pn
essential  | ADJ   | adj | 不可欠/adj-na
evil       | ADJ   | adj | 邪悪/adj-na
exact      | ADJ   | adj | 正確/adj-na
existing   | ADJ   | adj | 既存の/adj-pn
faithful   | ADJ   | adj | 忠実/adj-na
fantastic  | ADJ   | adj | 素晴らしい/adj-i
fierce     | ADJ   | adj | 激しい/adj-i
financial  | ADJ   | adj | 財政の/adj-pn; 金融の/adj-pn
flexible   | ADJ   | adj | 柔軟/adj-na
foolish    | ADJ   | adj | 愚か/adj-na
formal     | ADJ   | adj | 正式の/adj-pn
frequent   | ADJ   | adj | 頻繁/adj-na
frightened | ADJ   | adj | 怖がった/adj-pn
generous   | ADJ   | adj | 気前がいい/adj-pn
genuine    | ADJ   | adj | 本物の/adj-pn
global     | ADJ   | adj | 世界的/adj-na
grateful   | ADJ   | adj | 感謝している/adj-pn
guilty     | ADJ   | adj | 有罪の/adj-pn
helpful    | ADJ   | adj | 役に立つ/adj-pn; 親切/adj-na
historical | ADJ   | adj | 歴史的/adj-na
ideal      | ADJ   | adj | 理想的/adj-na
illegal    | ADJ   | adj | 違法/adj-na
immediate  | ADJ   | adj | 即座の/adj-pn
industrial | ADJ   | adj | 産業の/adj-pn
initial    | ADJ   | adj | 最初の/adj-pn
innocent   | ADJ   | adj | 無罪の/adj-pn; 無邪気/adj-na
intelligent | ADJ   | adj | 賢い/adj-i; 知的/adj-na
internal   | ADJ   | adj | 内部の/adj-pn
jealous    | ADJ   | adj | 嫉妬深い/adj-i
junior     | ADJ   | adj | 年下の/adj-pn
keen       | ADJ   | adj | 熱心/adj-na; 鋭い/adj-i
lazy       | ADJ   | adj | 怠惰/adj-na
liberal    | ADJ   | adj | 自由主義の/adj-pn
limited    | ADJ   | adj | 限られた/adj-pn
logical    | ADJ   | adj | 論理的/adj-na
magic      | ADJ   | adj | 魔法の/adj-pn
male       | ADJ   | adj | 男性の/adj-pn
female     | ADJ   | adj | 女性の/adj-pn
mature     | ADJ   | adj | 成熟した/adj-pn
mild       | ADJ   | adj | 穏やか/adj-na
minimum    | ADJ   | adj | 最小の/adj-pn
maximum    | ADJ   | adj | 最大の/adj-pn
mysterious | ADJ   | adj | 不思議/adj-na
neat       | ADJ   | adj | きちんとした/adj-pn
odd        | ADJ   | adj | 奇妙/adj-na
original   | ADJ   | adj | 元の/adj-pn; 独創的/adj-na
# Where a thing comes from or begins (生命の起源, 言葉の由来), not a source one takes money from (出所).
origin     | N     | noun | 起源/n; 由来/n
peaceful   | ADJ   | adj | 平和/adj-na
permanent  | ADJ   | adj | 永久の/adj-pn
plain      | ADJ   | adj | 明白/adj-na; 質素/adj-na
pleasant   | ADJ   | adj | 楽しい/adj-i; 心地よい/adj-i
practical  | ADJ   | adj | 実用的/adj-na
precious   | ADJ   | adj | 貴重/adj-na
pregnant   | ADJ   | adj | 妊娠している/adj-pn
primary    | ADJ   | adj | 主要な/adj-pn; 初等の/adj-pn
professional | ADJ   | adj | 専門の/adj-pn; プロの/adj-pn
proper     | ADJ   | adj | 適切/adj-na
pure       | ADJ   | adj | 純粋/adj-na
rapid      | ADJ   | adj | 急速/adj-na
raw        | ADJ   | adj | 生の/adj-pn
reasonable | ADJ   | adj | 妥当/adj-na; 手頃/adj-na
relevant   | ADJ   | adj | 関係のある/adj-pn
reliable   | ADJ   | adj | 信頼できる/adj-pn
religious  | ADJ   | adj | 宗教的/adj-na
remarkable | ADJ   | adj | 注目すべき/adj-pn
romantic   | ADJ   | adj | ロマンチック/adj-na
royal      | ADJ   | adj | 王室の/adj-pn
rural      | ADJ   | adj | 田舎の/adj-pn
senior     | ADJ   | adj | 年上の/adj-pn; 上級の/adj-pn
sensitive  | ADJ   | adj | 敏感/adj-na
separate   | ADJ   | adj | 別々の/adj-pn
severe     | ADJ   | adj | 厳しい/adj-i; 深刻/adj-na
sexual     | ADJ   | adj | 性的/adj-na
shy        | ADJ   | adj | 恥ずかしがりの/adj-pn; 内気/adj-na
silent     | ADJ   | adj | 静か/adj-na; 黙った/adj-pn
sincere    | ADJ   | adj | 誠実/adj-na
slight     | ADJ   | adj | わずかな/adj-pn
spare      | ADJ   | adj | 予備の/adj-pn
spiritual  | ADJ   | adj | 精神的/adj-na
stable     | ADJ   | adj | 安定した/adj-pn
steady     | ADJ   | adj | 着実/adj-na
steep      | ADJ   | adj | 険しい/adj-i
sticky     | ADJ   | adj | べたべたした/adj-pn
stiff      | ADJ   | adj | 硬い/adj-i
straight   | ADJ   | adj | まっすぐ/adj-na
strict     | ADJ   | adj | 厳しい/adj-i
sudden     | ADJ   | adj | 突然の/adj-pn
suitable   | ADJ   | adj | 適した/adj-pn
superior   | ADJ   | adj | 優れた/adj-pn
technical  | ADJ   | adj | 技術的/adj-na
temporary  | ADJ   | adj | 一時的/adj-na
terrific   | ADJ   | adj | 素晴らしい/adj-i
thankful   | ADJ   | adj | 感謝している/adj-pn
tough      | ADJ   | adj | 難しい/adj-i; 頑丈/adj-na
tropical   | ADJ   | adj | 熱帯の/adj-pn
unable     | ADJ   | adj | できない/adj-pn
unfair     | ADJ   | adj | 不公平/adj-na
unique     | ADJ   | adj | 独特/adj-na
unknown    | ADJ   | adj | 未知の/adj-pn
upper      | ADJ   | adj | 上の/adj-pn
urban      | ADJ   | adj | 都市の/adj-pn
urgent     | ADJ   | adj | 緊急の/adj-pn
vast       | ADJ   | adj | 広大/adj-na
visible    | ADJ   | adj | 見える/adj-pn
vital      | ADJ   | adj | 極めて重要な/adj-pn
wild       | ADJ   | adj | 野生の/adj-pn
willing    | ADJ   | adj | いとわない/adj-i
wooden     | ADJ   | adj | 木製の/adj-pn
worth      | ADJ   | adj | 価値がある/adj-pn
individual | ADJ   | adj | 個々の/adj-pn; 個人の/adj-pn
# More common adverbs
accidentally | ADV   | adv | 偶然/adv
accordingly | ADV   | adv | それに応じて/adv
actively   | ADV   | adv | 積極的に/adv
additionally | ADV   | adv | さらに/adv
apparently | ADV   | adv | どうやら/adv; 見たところ/adv
automatically | ADV   | adv | 自動的に/adv
beautifully | ADV   | adv | 美しく/adv
bravely    | ADV   | adv | 勇敢に/adv
brightly   | ADV   | adv | 明るく/adv
calmly     | ADV   | adv | 落ち着いて/adv
cheaply    | ADV   | adv | 安く/adv
closely    | ADV   | adv | 密接に/adv; 注意深く/adv
comfortably | ADV   | adv | 快適に/adv
commonly   | ADV   | adv | 一般に/adv
confidently | ADV   | adv | 自信を持って/adv
considerably | ADV   | adv | かなり/adv
continuously | ADV   | adv | 絶えず/adv
deliberately | ADV   | adv | わざと/adv; 慎重に/adv
differently | ADV   | adv | 異なって/adv
doubtless  | ADV   | adv | 疑いなく/adv
effectively | ADV   | adv | 効果的に/adv
efficiently | ADV   | adv | 効率よく/adv
elsewhere  | ADV   | adv | ほかの所で/adv
equally    | ADV   | adv | 等しく/adv
essentially | ADV   | adv | 本質的に/adv
evenly     | ADV   | adv | 均等に/adv
evidently  | ADV   | adv | 明らかに/adv
fiercely   | ADV   | adv | 激しく/adv
firmly     | ADV   | adv | しっかりと/adv
fluently   | ADV   | adv | 流暢に/adv
formally   | ADV   | adv | 正式に/adv
frankly    | ADV   | adv | 率直に/adv
further    | ADV   | adv | さらに/adv
greatly    | ADV   | adv | 大いに/adv
heavily    | ADV   | adv | 重く/adv; 激しく/adv
honestly   | ADV   | adv | 正直に/adv
hopefully  | ADV   | adv | うまくいけば/adv
increasingly | ADV   | adv | ますます/adv
independently | ADV   | adv | 独立して/adv
initially  | ADV   | adv | 最初は/adv
intentionally | ADV   | adv | 故意に/adv
kindly     | ADV   | adv | 親切に/adv
lightly    | ADV   | adv | 軽く/adv
likewise   | ADV   | adv | 同様に/adv
literally  | ADV   | adv | 文字通り/adv
locally    | ADV   | adv | 地元で/adv
mentally   | ADV   | adv | 精神的に/adv
namely     | ADV   | adv | すなわち/adv
neatly     | ADV   | adv | きちんと/adv
necessarily | ADV   | adv | 必ず/adv
newly      | ADV   | adv | 新たに/adv
noticeably | ADV   | adv | 目立って/adv
objectively | ADV   | adv | 客観的に/adv
openly     | ADV   | adv | 公然と/adv
overnight  | ADV   | adv | 一晩で/adv; 夜通し/adv
overseas   | ADV   | adv | 海外に/adv
painfully  | ADV   | adv | 痛々しく/adv
patiently  | ADV   | adv | 辛抱強く/adv
perfectly  | ADV   | adv | 完全に/adv; 完璧に/adv
permanently | ADV   | adv | 永久に/adv
physically | ADV   | adv | 身体的に/adv
politely   | ADV   | adv | 丁寧に/adv
poorly     | ADV   | adv | 下手に/adv; 貧しく/adv
precisely  | ADV   | adv | 正確に/adv
presumably | ADV   | adv | おそらく/adv
primarily  | ADV   | adv | 主に/adv
promptly   | ADV   | adv | 即座に/adv
proudly    | ADV   | adv | 誇らしげに/adv
purely     | ADV   | adv | 純粋に/adv
randomly   | ADV   | adv | 無作為に/adv
readily    | ADV   | adv | 快く/adv; 容易に/adv
reasonably | ADV   | adv | かなり/adv; 合理的に/adv
relatively | ADV   | adv | 比較的/adv
reluctantly | ADV   | adv | しぶしぶ/adv
repeatedly | ADV   | adv | 繰り返して/adv
respectively | ADV   | adv | それぞれ/adv
rudely     | ADV   | adv | 無礼に/adv
secretly   | ADV   | adv | 密かに/adv
separately | ADV   | adv | 別々に/adv
sharply    | ADV   | adv | 鋭く/adv; 急に/adv
silently   | ADV   | adv | 黙って/adv
similarly  | ADV   | adv | 同様に/adv
sincerely  | ADV   | adv | 心から/adv
smoothly   | ADV   | adv | 順調に/adv; 滑らかに/adv
specifically | ADV   | adv | 特に/adv; 具体的に/adv
steadily   | ADV   | adv | 着実に/adv
strictly   | ADV   | adv | 厳しく/adv
successfully | ADV   | adv | うまく/adv
temporarily | ADV   | adv | 一時的に/adv
thoroughly | ADV   | adv | 徹底的に/adv
tightly    | ADV   | adv | しっかりと/adv
totally    | ADV   | adv | 完全に/adv
traditionally | ADV   | adv | 伝統的に/adv
ultimately | ADV   | adv | 最終的に/adv
unexpectedly | ADV   | adv | 思いがけなく/adv
unusually  | ADV   | adv | 異常に/adv
urgently   | ADV   | adv | 至急/adv
virtually  | ADV   | adv | 事実上/adv
warmly     | ADV   | adv | 温かく/adv
weekly     | ADV   | adv | 毎週/adv
wholly     | ADV   | adv | まったく/adv
wildly     | ADV   | adv | 激しく/adv
willingly  | ADV   | adv | 喜んで/adv
wisely     | ADV   | adv | 賢明に/adv
worldwide  | ADV   | adv | 世界中で/adv
wrongly    | ADV   | adv | 誤って/adv
yearly     | ADV   | adv | 毎年/adv
barely     | ADV   | adv | かろうじて/adv; やっと/adv

# Function words of the common-word list
whatever   | PRN   | S | 何でも/pn
whoever    | PRN   | S | 誰でも/pn
whoever    | WHOEVERNom |  | 誰でも/pn
whichever  | PRN   | S | どちらでも/pn
wherever   | CONJ  |  | どこでも/pn
whenever   | CONJ  |  | いつでも/adv
whereas    | CONJ  |  | 一方/conj
whilst     | CONJ  |  | 間に/exp
beyond     | PREP  | beyond | の向こうに/exp; を越えて/exp
besides    | PREP  | besides | のほかに/exp
besides    | ADV   | adv | そのうえ/adv
despite    | PREP  | despite | にもかかわらず/exp
except     | PREP  | except | を除いて/exp
via        | PREP  | via | を経由して/exp
# "unlike" before a noun phrase sets it apart from what the clause says (古い道具と違って、…).
unlike     | PREP  | unlike | と違って/exp
throughout | PREP  | throughout | の至る所で/exp; の間ずっと/exp
thus       | ADV   | adv | このように/adv; したがって/adv
moreover   | ADV   | adv | さらに/adv
furthermore | ADV  | adv | さらに/adv
nevertheless | ADV | adv | それにもかかわらず/adv
nonetheless | ADV  | adv | それにもかかわらず/adv
meanwhile  | ADV   | adv | その間に/adv
# Linking phrases of several words that open a sentence or stand beside a clause: one adverb
# each, not a phrase of their words ("On the other hand": 一方, not 他の手に).
in other words | ADV | adv | 言い換えれば/adv
on the other hand | ADV | adv | 一方/adv
at first   | ADV   | adv | 最初は/adv
at the same time | ADV | adv | 同時に/adv
in the end | ADV   | adv | 結局/adv
as a rule  | ADV   | adv | 概して/adv
by the way | ADV   | adv | ところで/adv
in this case | ADV | adv | この場合は/adv
in that case | ADV | adv | その場合は/adv
for this reason | ADV | adv | このため/adv
as a result | ADV  | adv | その結果/adv
in any case | ADV  | adv | いずれにしても/adv
by default | ADV   | adv | 既定では/adv
in advance | ADV   | adv | 前もって/adv
until further notice | ADV | adv | 追って通知があるまで/adv
in the meantime | ADV | adv | その間に/adv
so far     | ADV   | adv | 今までのところ/adv
in addition | ADV  | adv | さらに/adv
at the moment | ADV | adv | 今のところ/adv
faster     | ADV   | adv | もっと速く/adv
slower     | ADV   | adv | もっとゆっくり/adv
for now    | ADV   | adv | 今のところ/adv
indeed     | ADV   | adv | 本当に/adv; 実に/adv
least      | ADV   | adv | 最も少なく/adv
anywhere   | ADV   | adv | どこでも/adv
everywhere | ADV   | adv | どこでも/adv; 至る所に/adv
nowhere    | ADV   | adv | どこにも/adv
anyway     | ADV   | adv | とにかく/adv
anyhow     | ADV   | adv | とにかく/adv
somewhere  | ADV   | adv | どこかに/adv
sometime   | ADV   | adv | いつか/adv
somehow    | ADV   | adv | なんとか/adv
hereby     | ADV   | adv | これにより/adv
thereby    | ADV   | adv | それによって/adv
whereby    | ADV   | adv | それによって/adv
wherein    | ADV   | adv | その中に/adv
therein    | ADV   | adv | その中に/adv
thanks     | INTERJ |  | ありがとう/int
tonight    | N     | noun | 今夜/n

# Mass nouns (no plural) and plural nouns
air        | N     | noun.mass | 空気/n
luggage    | N     | noun.mass | 荷物/n
baggage    | N     | noun.mass | 荷物/n
equipment  | N     | noun.mass | 設備/n; 装置/n
traffic    | N     | noun.mass | 交通/n
sugar      | N     | noun.mass | 砂糖/n
salt       | N     | noun.mass | 塩/n
meat       | N     | noun.mass | 肉/n
butter     | N     | noun.mass | バター/n
wine       | N     | noun.mass | ワイン/n
beer       | N     | noun.mass | ビール/n
juice      | N     | noun.mass | ジュース/n
oil        | N     | noun.mass | 油/n; 石油/n
gold       | N     | noun.mass | 金/n
silver     | N     | noun.mass | 銀/n
sand       | N     | noun.mass | 砂/n
fun        | N     | noun.mass | 楽しみ/n
luck       | N     | noun.mass | 運/n
health     | N     | noun.mass | 健康/n
love       | N     | noun.mass | 愛/n
peace      | N     | noun.mass | 平和/n
happiness  | N     | noun.mass | 幸福/n; 幸せ/n
evidence   | N     | noun.mass | 証拠/n
progress   | N     | noun.mass | 進歩/n
housework  | N     | noun.mass | 家事/n
garbage    | N     | noun.mass | ごみ/n
rubbish    | N     | noun.mass | ごみ/n
cash       | N     | noun.mass | 現金/n
jewelry    | N     | noun.mass | 宝石/n
clothing   | N     | noun.mass | 衣類/n
scissors   | N     | noun.plural | はさみ/n
trousers   | N     | noun.plural | ズボン/n
pants      | N     | noun.plural | ズボン/n
cattle     | N     | noun.plural | 牛/n
goods      | N     | noun.plural | 商品/n

# Titles and abbreviations after whose period the sentence goes on
mr.        | N     | noun | 氏/n
mrs.       | N     | noun | 夫人/n
ms.        | N     | noun | さん/n
dr.        | N     | noun | 博士/n
e.g.       | ADV   | adv | 例えば/adv
i.e.       | ADV   | adv | すなわち/adv
cf.        | N     | noun | 参照/n
her        | PRN   | S | 彼女の/adj-pn

@cannot-end mr. mrs. ms. dr. e.g. i.e. cf.

# Grammar function words (noun-phrase grammar): the possessive "'s" after a noun phrase ("the
# boy's dog"), which the grammar joins to the noun after it with the particle "no"; a plural's
# possessive is the apostrophe alone ("the students' books", "my parents' car"), which the scanner
# keeps as a word of its own after a plural.
's         | APOSTRO |  | の/exp
'          | APOSTRO |  | の/exp

# Fronted phrases and sentence words: the comma is a word token of its own, and without an entry
# the look-up guessed it as an unknown noun or verb; its tag is the one the grammar joins a fronted
# phrase with. "well" and "now" also stand before a comma as a sentence word ("Well, ...").
,          | CMA   |  | 、/exp
well       | INTERJ |  | まあ/int
# "Earlier" before a comma opens a sentence with a time before the one it speaks of ("Earlier, the
# team met": 以前に); elsewhere it is the comparative of "early" ("left earlier": もっと早く).
earlier,   | ADV   | adv | 以前に、/adv

# Time phrases used as adverbials ("I saw him yesterday", "We play tennis every day"): Nnow is a
# word or fixed phrase that is a time adverbial by itself; N_night a unit of time that makes one
# with a determiner or adjective before it ("that night", "the next morning"); HOUR the "o'clock"
# after a number; AMPM the half of the day after a time ("9 p.m.").
yesterday  | Nnow  |  | 昨日/n
today      | Nnow  |  | 今日/n
tomorrow   | Nnow  |  | 明日/n
tonight    | Nnow  |  | 今夜/n
now        | Nnow  |  | 今/n
just now   | Nnow  |  | たった今/n
for now    | Nnow  |  | 今のところ/n
every day  | Nnow  |  | 毎日/n
every morning | Nnow |  | 毎朝/n
every evening | Nnow |  | 毎晩/n
every night | Nnow |  | 毎晩/n
every week | Nnow  |  | 毎週/n
every month | Nnow |  | 毎月/n
every year | Nnow  |  | 毎年/n
every other day | Nnow |  | 一日おきに/adv
last week  | Nnow  |  | 先週/n
last month | Nnow  |  | 先月/n
last year  | Nnow  |  | 去年/n
last night | Nnow  |  | 昨夜/n
# A season with "this", "last" or "next" is that season of this year, the last or the next one, a
# time of its own as "last week" is (今年の秋に会う, 去年の春).
last spring | Nnow |  | 去年の春/n
last summer | Nnow |  | 去年の夏/n
last fall  | Nnow  |  | 去年の秋/n
last autumn | Nnow |  | 去年の秋/n
last winter | Nnow |  | 去年の冬/n
this spring | Nnow |  | 今年の春/n
this summer | Nnow |  | 今年の夏/n
this fall  | Nnow  |  | 今年の秋/n
this autumn | Nnow |  | 今年の秋/n
this winter | Nnow |  | 今年の冬/n
next spring | Nnow |  | 来年の春/n
next summer | Nnow |  | 来年の夏/n
next fall  | Nnow  |  | 来年の秋/n
next autumn | Nnow |  | 来年の秋/n
next winter | Nnow |  | 来年の冬/n
# The weekend with "this", "next", "last" or "every" is a time of its own (今週末に会う).
this weekend | Nnow |  | 今週末/n
next weekend | Nnow |  | 来週末/n
last weekend | Nnow |  | 先週末/n
every weekend | Nnow |  | 毎週末/n
# Christmas is the feast as Japanese names it (クリスマス, not edict's ノエル), and with "last", "this"
# or "next" a time of its own as the seasons are (去年のクリスマスに会った).
last christmas | Nnow |  | 去年のクリスマス/n
this christmas | Nnow |  | 今年のクリスマス/n
next christmas | Nnow |  | 来年のクリスマス/n
christmas  | N     | noun | クリスマス/n
christmas eve | N  | noun | クリスマスイブ/n
christmas day | N  | noun | クリスマス/n
next week  | Nnow  |  | 来週/n
next month | Nnow  |  | 来月/n
next year  | Nnow  |  | 来年/n
this morning | Nnow |  | 今朝/n
this afternoon | Nnow |  | 今日の午後/n
this evening | Nnow |  | 今晩/n
this week  | Nnow  |  | 今週/n
this month | Nnow  |  | 今月/n
this year  | Nnow  |  | 今年/n
the other day | Nnow |  | 先日/n
the next day | Nnow |  | 翌日/n
the day before yesterday | Nnow |  | 一昨日/n
the day after tomorrow | Nnow |  | 明後日/n
one day    | Nnow  |  | ある日/n
some day   | Nnow  |  | いつか/adv
someday    | Nnow  |  | いつか/adv
all day    | Nnow  |  | 一日中/n
all night  | Nnow  |  | 一晩中/n
all morning | Nnow |  | 午前中ずっと/n
all afternoon | Nnow |  | 午後中ずっと/n
all week   | Nnow  |  | 一週間ずっと/n
all year   | Nnow  |  | 一年中/n
the whole day | Nnow |  | 一日中/n
the whole morning | Nnow |  | 午前中ずっと/n
the whole afternoon | Nnow |  | 午後中ずっと/n
the whole night | Nnow |  | 一晩中/n
the whole week | Nnow |  | 一週間ずっと/n
the whole year | Nnow |  | 一年中/n
these days | Nnow  |  | 最近/n
day        | N_night |  | 日/n
morning    | N_night |  | 朝/n
afternoon  | N_night |  | 午後/n
evening    | N_night |  | 晩/n
night      | N_night |  | 夜/n
week       | N_night |  | 週/n
month      | N_night |  | 月/n
year       | N_night |  | 年/n
summer     | N_night |  | 夏/n
winter     | N_night |  | 冬/n
spring     | N_night |  | 春/n
time       | N_night |  | 時/n
o'clock    | HOUR  |  | 時/n
a.m.       | AMPM  |  | 午前/n
p.m.       | AMPM  |  | 午後/n
am         | AMPM  |  | 午前/n
pm         | AMPM  |  | 午後/n

# Question phrases of "how" (wh-questions): amounts, length of time, age and frequency; "how much"
# before a noun of a mass ("How much money do you have?") asks its amount (どのくらいのお金).
how much   | WHQ   |  | いくら/n
how much   | HOWADJ |  | どのくらいの/adj-pn
how many   | HOWADJ |  | いくつの/adj-pn
how long   | HOWADV |  | どのくらい/adv
how often  | HOWADV |  | どのくらいの頻度で/adv
how old    | HOWADV |  | 何歳/n
# "how" and a measure adjective asks the measure: the noun of that measure (駅はどのくらいの距離か,
# 塔はどのくらいの高さか).
how far    | HOWADV |  | どのくらいの距離/n
how tall   | HOWADV |  | どのくらいの高さ/n
how high   | HOWADV |  | どのくらいの高さ/n
how big    | HOWADV |  | どのくらいの大きさ/n
how large  | HOWADV |  | どのくらいの大きさ/n
how deep   | HOWADV |  | どのくらいの深さ/n
how wide   | HOWADV |  | どのくらいの幅/n
how heavy  | HOWADV |  | どのくらいの重さ/n

# "kind of", "sort of" and "type of" after a determiner name a kind of the noun that follows: the
# kind joined to it by の, after the determiner (この種の音楽, ある種の果物); plural "kinds of" 種類の
# (あらゆる種類の果物).
kind of    | Kind_Of |  | 種の/adj-pn
sort of    | Kind_Of |  | 種の/adj-pn
type of    | Kind_Of |  | 種の/adj-pn
kinds of   | Kinds_Of |  | 種類の/adj-pn
sorts of   | Kinds_Of |  | 種類の/adj-pn
types of   | Kinds_Of |  | 種類の/adj-pn

# Quantities before a noun: fixed phrases that stand where a determiner does ("a lot of money").
a lot of   | DET   | C | たくさんの/adj-pn
lots of    | DET   | C | たくさんの/adj-pn
a few      | DET   | P | いくつかの/adj-pn
a little   | DET   | S | 少しの/adj-pn
plenty of  | DET   | C | たくさんの/adj-pn
# Units of time after a number make a length of time ("ten minutes", "three times"); their
# counters are given by the transfer rules.
minute     | N_night |  | 分/n
minutes    | N_night |  | 分/n
second     | N_night |  | 秒/n
seconds    | N_night |  | 秒/n
hour       | N_night |  | 時間/n
hours      | N_night |  | 時間/n
days       | N_night |  | 日/n
weeks      | N_night |  | 週間/n
months     | N_night |  | か月/n
years      | N_night |  | 年/n
times      | N_night |  | 回/n
# "once" and "twice" before "a" and a unit of time count per unit ("once a week": 週に一度).
once       | NTIMES |  | 一度/n
twice      | NTIMES |  | 二度/n

# Particle verbs: verbs of motion and of staying with "to" or "at" before their place, which the
# general word lists join into one verb with a rare translation ("go to": しばく); the place takes
# "ni" (the transfer rules give it).
go to      | VT07  | verb, to | 行く/v5k-s
come to    | VT07  | verb, to | 来る/vk
get to     | VT07  | verb, to | 着く/v5k
return to  | VT07  | verb, to | 帰る/v5r; 戻る/v5r
arrive at  | VT07  | verb, at | 着く/v5k
stay at    | VT07  | verb, at | 滞在する/vs-i; 泊まる/v5r

# "here" as an adverb of place after a verb ("Come here", "I live here"), like "there".
here       | ADV   | adv | ここに/adv; ここで/adv

# Time phrases: "every time", each time (毎回).
every time | Nnow  |  | 毎回/n

# Ordinal numbers before a noun ("the fifth man": 五番目の男性, "the twenty-first day": 二十一番目の日,
# written in figures: ２１番目の).
fourth     | ORDINAL |  | 四番目の/adj-pn
fifth      | ORDINAL |  | 五番目の/adj-pn
sixth      | ORDINAL |  | 六番目の/adj-pn
seventh    | ORDINAL |  | 七番目の/adj-pn
eighth     | ORDINAL |  | 八番目の/adj-pn
ninth      | ORDINAL |  | 九番目の/adj-pn
tenth      | ORDINAL |  | 十番目の/adj-pn
eleventh   | ORDINAL |  | 十一番目の/adj-pn
twelfth    | ORDINAL |  | 十二番目の/adj-pn
thirteenth | ORDINAL |  | 十三番目の/adj-pn
fourteenth | ORDINAL |  | 十四番目の/adj-pn
fifteenth  | ORDINAL |  | 十五番目の/adj-pn
sixteenth  | ORDINAL |  | 十六番目の/adj-pn
seventeenth | ORDINAL |  | 十七番目の/adj-pn
eighteenth | ORDINAL |  | 十八番目の/adj-pn
nineteenth | ORDINAL |  | 十九番目の/adj-pn
twentieth  | ORDINAL |  | 二十番目の/adj-pn
twenty-first | ORDINAL |  | 二十一番目の/adj-pn
twenty-second | ORDINAL |  | 二十二番目の/adj-pn
twenty-third | ORDINAL |  | 二十三番目の/adj-pn
twenty-fourth | ORDINAL |  | 二十四番目の/adj-pn
twenty-fifth | ORDINAL |  | 二十五番目の/adj-pn
twenty-sixth | ORDINAL |  | 二十六番目の/adj-pn
twenty-seventh | ORDINAL |  | 二十七番目の/adj-pn
twenty-eighth | ORDINAL |  | 二十八番目の/adj-pn
twenty-ninth | ORDINAL |  | 二十九番目の/adj-pn
thirtieth  | ORDINAL |  | 三十番目の/adj-pn
thirty-first | ORDINAL |  | 三十一番目の/adj-pn
thirty-second | ORDINAL |  | 三十二番目の/adj-pn
thirty-third | ORDINAL |  | 三十三番目の/adj-pn
thirty-fourth | ORDINAL |  | 三十四番目の/adj-pn
thirty-fifth | ORDINAL |  | 三十五番目の/adj-pn
thirty-sixth | ORDINAL |  | 三十六番目の/adj-pn
thirty-seventh | ORDINAL |  | 三十七番目の/adj-pn
thirty-eighth | ORDINAL |  | 三十八番目の/adj-pn
thirty-ninth | ORDINAL |  | 三十九番目の/adj-pn
fortieth   | ORDINAL |  | 四十番目の/adj-pn
forty-first | ORDINAL |  | 四十一番目の/adj-pn
forty-second | ORDINAL |  | 四十二番目の/adj-pn
forty-third | ORDINAL |  | 四十三番目の/adj-pn
forty-fourth | ORDINAL |  | 四十四番目の/adj-pn
forty-fifth | ORDINAL |  | 四十五番目の/adj-pn
forty-sixth | ORDINAL |  | 四十六番目の/adj-pn
forty-seventh | ORDINAL |  | 四十七番目の/adj-pn
forty-eighth | ORDINAL |  | 四十八番目の/adj-pn
forty-ninth | ORDINAL |  | 四十九番目の/adj-pn
fiftieth   | ORDINAL |  | 五十番目の/adj-pn
fifty-first | ORDINAL |  | 五十一番目の/adj-pn
fifty-second | ORDINAL |  | 五十二番目の/adj-pn
fifty-third | ORDINAL |  | 五十三番目の/adj-pn
fifty-fourth | ORDINAL |  | 五十四番目の/adj-pn
fifty-fifth | ORDINAL |  | 五十五番目の/adj-pn
fifty-sixth | ORDINAL |  | 五十六番目の/adj-pn
fifty-seventh | ORDINAL |  | 五十七番目の/adj-pn
fifty-eighth | ORDINAL |  | 五十八番目の/adj-pn
fifty-ninth | ORDINAL |  | 五十九番目の/adj-pn
sixtieth   | ORDINAL |  | 六十番目の/adj-pn
sixty-first | ORDINAL |  | 六十一番目の/adj-pn
sixty-second | ORDINAL |  | 六十二番目の/adj-pn
sixty-third | ORDINAL |  | 六十三番目の/adj-pn
sixty-fourth | ORDINAL |  | 六十四番目の/adj-pn
sixty-fifth | ORDINAL |  | 六十五番目の/adj-pn
sixty-sixth | ORDINAL |  | 六十六番目の/adj-pn
sixty-seventh | ORDINAL |  | 六十七番目の/adj-pn
sixty-eighth | ORDINAL |  | 六十八番目の/adj-pn
sixty-ninth | ORDINAL |  | 六十九番目の/adj-pn
seventieth | ORDINAL |  | 七十番目の/adj-pn
seventy-first | ORDINAL |  | 七十一番目の/adj-pn
seventy-second | ORDINAL |  | 七十二番目の/adj-pn
seventy-third | ORDINAL |  | 七十三番目の/adj-pn
seventy-fourth | ORDINAL |  | 七十四番目の/adj-pn
seventy-fifth | ORDINAL |  | 七十五番目の/adj-pn
seventy-sixth | ORDINAL |  | 七十六番目の/adj-pn
seventy-seventh | ORDINAL |  | 七十七番目の/adj-pn
seventy-eighth | ORDINAL |  | 七十八番目の/adj-pn
seventy-ninth | ORDINAL |  | 七十九番目の/adj-pn
eightieth  | ORDINAL |  | 八十番目の/adj-pn
eighty-first | ORDINAL |  | 八十一番目の/adj-pn
eighty-second | ORDINAL |  | 八十二番目の/adj-pn
eighty-third | ORDINAL |  | 八十三番目の/adj-pn
eighty-fourth | ORDINAL |  | 八十四番目の/adj-pn
eighty-fifth | ORDINAL |  | 八十五番目の/adj-pn
eighty-sixth | ORDINAL |  | 八十六番目の/adj-pn
eighty-seventh | ORDINAL |  | 八十七番目の/adj-pn
eighty-eighth | ORDINAL |  | 八十八番目の/adj-pn
eighty-ninth | ORDINAL |  | 八十九番目の/adj-pn
ninetieth  | ORDINAL |  | 九十番目の/adj-pn
ninety-first | ORDINAL |  | 九十一番目の/adj-pn
ninety-second | ORDINAL |  | 九十二番目の/adj-pn
ninety-third | ORDINAL |  | 九十三番目の/adj-pn
ninety-fourth | ORDINAL |  | 九十四番目の/adj-pn
ninety-fifth | ORDINAL |  | 九十五番目の/adj-pn
ninety-sixth | ORDINAL |  | 九十六番目の/adj-pn
ninety-seventh | ORDINAL |  | 九十七番目の/adj-pn
ninety-eighth | ORDINAL |  | 九十八番目の/adj-pn
ninety-ninth | ORDINAL |  | 九十九番目の/adj-pn
hundredth  | ORDINAL |  | 百番目の/adj-pn
thousandth | ORDINAL |  | 千番目の/adj-pn
last       | ORDINAL |  | 最後の/adj-pn

# Thanks and interjections as sentences of their own ("Thank you.", "Thank you for your help.").
thank you  | INTERJ |  | ありがとう/int

# The verb group: "would like to" before a base verb phrase asks for or states a wish, which the
# transfer rules make the -tai form ("I would like to go": 行きたい).
would like to | AUX | C1 | たい/exp
'd like to | AUX | C1 | たい/exp
# "had better" before a base verb phrase advises: the verb in the past with ほうがいい (寝たほうが
# いい), negated in its plain negative (行かないほうがいい).
had better | AUX  | C1 | ほうがいい/exp
'd better  | AUX   | C1 | ほうがいい/exp
# "would rather" before a base verb phrase prefers it: the verb plain with ほうがいい (歩くほうがいい);
# what is passed over follows "than" and goes first with より (走るより歩くほうがいい).
would rather | AUX | C1 | ほうがいい/exp
'd rather  | AUX   | C1 | ほうがいい/exp
had rather | AUX   | C1 | ほうがいい/exp
# What is thought or believed of someone, and what is arranged for them, before a base verb
# phrase: the plain clause and the report ("He is thought to be rich": 金持ちだと考えられている,
# "You are supposed to wait here": ここで待つことになっている); the transfer rules choose the
# report by the verb, its tense and the politeness. "said" is an adjective before "to" (前記), whose
# rules make the same report (と言われている).
is thought to | AUX   | C1 | と考えられている/exp
are thought to | AUX   | C1 | と考えられている/exp
're thought to | AUX   | C1 | と考えられている/exp
was thought to | AUX   | C2 | と考えられている/exp
were thought to | AUX   | C2 | と考えられている/exp
is believed to | AUX   | C1 | と信じられている/exp
are believed to | AUX   | C1 | と信じられている/exp
're believed to | AUX   | C1 | と信じられている/exp
was believed to | AUX   | C2 | と信じられている/exp
were believed to | AUX   | C2 | と信じられている/exp
is supposed to | AUX   | C1 | ことになっている/exp
are supposed to | AUX   | C1 | ことになっている/exp
am supposed to | AUX   | C1 | ことになっている/exp
'm supposed to | AUX   | C1 | ことになっている/exp
're supposed to | AUX   | C1 | ことになっている/exp
was supposed to | AUX   | C2 | ことになっている/exp
were supposed to | AUX   | C2 | ことになっている/exp
# Fixed frames of the verb group and of degree. "may/might as well" before a base verb phrase
# advises as "had better" does (帰ったほうがいい); "have only to" says that the deed alone is
# enough (彼に頼むだけでいい); "cannot but" says one cannot keep from the deed, as "cannot help -ing"
# (笑わないではいられない).
may as well | AUX   | C1 | ほうがいい/exp
might as well | AUX | C1 | ほうがいい/exp
have only to | AUX  | P1 | だけでいい/exp
has only to | AUX   | S1 | だけでいい/exp
had only to | AUX   | C2 | だけでいい/exp
cannot but | AUXCAN | C1 | できない/adj-i
can't but  | AUXCAN | C1 | できない/adj-i
could not but | AUXCAN | C2 | できない/adj-i
couldn't but | AUXCAN | C2 | できない/adj-i
# "no sooner" before an inverted perfect and "than" ("No sooner had we sat down than …"): the
# clause in the plain present with とすぐに (私たちが座るとすぐに); "not so much X as Y" says X is
# less the word than Y (先生というよりむしろ友達); "nothing but" before a noun says there is no
# more to it than the noun (ただの子供).
no sooner  | NOSOONER |  | とすぐに/exp
not so much | NOTSOMUCH |  | というより/exp
nothing but | BUTNEG |  | ただの/adj-pn
# "no matter how" and "however" before an adverb or an adjective and a clause grant the
# clause at any degree: どんなに and the clause's verb in the -te form with も (どんなに速く走って
# も, どんなに忙しくても).
no matter how | NOMATTERhow |  | どんなに/adv
however    | NOMATTERhow |  | どんなに/adv
# "suppose", "supposing" and "provided" before a clause state a condition as "if" does (もし雨が
# 降るなら).
suppose    | if    |  | もし/adv
supposing  | if    |  | もし/adv
suppose that | if  |  | もし/adv
supposing that | if |  | もし/adv
provided that | if |  | もし/adv
providing that | if |  | もし/adv
provided   | if    |  | もし/adv
providing  | if    |  | もし/adv
# "none the" before a comparative says the state did not grow at all: 少しも and the adjective
# negated, as after "never" (少しも幸せではない).
none the   | None_the |  | 少しも/adv
# "make it a rule to" before a base verb phrase is a habit one keeps: the verb plain with ことにして
# いる (毎日歩くことにしている); "not to", the plain negative (食べないことにしている).
make it a rule to | AUX | P1 | ことにしている/exp
makes it a rule to | AUX | S1 | ことにしている/exp
made it a rule to | AUX | C2 | ことにしている/exp
make it a rule not to | AUX | P1 | ことにしている/exp
makes it a rule not to | AUX | S1 | ことにしている/exp
made it a rule not to | AUX | C2 | ことにしている/exp
# "be able to" before a base verb phrase is ability (話すことができる); "used to" a past habit
# (住んでいた).
able to | AUXCAN |  | できる/v1
used to | AUX | C2 | ものだった/exp

# Word choice: frequent words whose first reading, as edict and WordNet rank it, is a rare sense
# or a wrong one (checked against the most frequent words of WordNet's tagged-sense counts). A
# core reading outranks every WordNet reading of its word, so only the word's common parts of
# speech get lines here: a rare verb use of a noun keeps its lower WordNet rank.
conclude   | VT01  | verb | 終える/v1; 結論付ける/v1
glance     | VI01  | verb | ちらりと見る/v1
engage     | VI01  | verb | 従事/vs; 関わる/v5r
flash      | VI01  | verb | 光る/v5r; 閃く/v5k
adjust     | VT01  | verb | 調整/vs; 合わせる/v1
compute    | VT01  | verb | 計算/vs
fig        | N     | noun | いちじく/n
presence   | N     | noun | 存在/n; 出席/n
concentration | N  | noun | 集中/n; 濃度/n
communication | N  | noun | 通信/n; コミュニケーション/n
authority  | N     | noun | 権威/n; 当局/n
credit     | N     | noun | 信用/n; クレジット/n
appeal     | N     | noun | 訴え/n; 魅力/n
consideration | N  | noun | 考慮/n; 検討/n
occurrence | N     | noun | 出来事/n; 発生/n
personnel  | N     | noun.plural | 職員/n; 人員/n
assistance | N     | noun.mass | 援助/n; 助け/n
facility   | N     | noun | 施設/n; 設備/n
humor      | N     | noun.mass | ユーモア/n; 機嫌/n
cm         | N     | noun | センチ/n
bat        | N     | noun | バット/n; こうもり/n
fit        | ADJ   | adj | 健康/adj-na; 適当/adj-na
struggle   | N     | noun | 苦闘/n; 闘争/n
deal       | N     | noun | 取引/n
range      | N     | noun | 範囲/n; 射程/n
firm       | N     | noun | 会社/n
kind       | N     | noun | 種類/n
past       | ADJ   | adj | 過去の/adj-pn
chopsticks | N     | noun.plural | 箸/n

# Rare senses of frequent words that the parse would otherwise try, with translations that fit
# none of their common uses ("in" ナウ, "on" 筋, "up" びりびり, "by" バイ, "well" as a noun 元気,
# "wide" as an adverb ぱくり, "busy" as a verb わさわさ, "us" as the abbreviation 米国, "but" as the
# adverb たった, which took the place of a sentence's opening "But"); "used" as an
# adjective (中古) would take the place of the passive ("is used": 使われる), so a used car is a
# compound of its own.
@no-reading adj on over down up in under through here very then apart used
@no-reading noun in then here well us
@no-reading adv by course wide quick soft sharp but
@no-reading verb busy still thin square
# WordNet verb + preposition collocations whose rare sense would take the place of the verb and a
# prepositional phrase ("came with his dog" is 犬と来た, not ついてくる; "gathered in the park" is
# 公園で集まった, not 取り入れた).
@no-reading verb come_with gather_in
# Adjective + preposition collocations whose reading of two words would take the noun after them
# as their own ("tired of waiting": 嫌気の待ち): "tired" and "of" each with its reading give the
# set phrase its rule (待つことに飽きている).
@no-reading adj tired_of
# Number words as adjectives ("two" 両次, "four" 四本) would take the place of the number before a
# noun and an adjective ("two elder brothers"): the number reading counts them.
@no-reading adj two four
# The multiplying number words as nouns would count the word instead of multiplying ("one million":
# １つの百万): their number readings make one number of the words before them (百万, 二百万).
@no-reading noun thousand million billion trillion

# Verb frames (clauses and complements): common verbs with a to-infinitive complement (VT28:
# "decide to go"), an object and a to-infinitive (VT21: "ask him to come") or two objects (VT14:
# "give her a book"), beside their plain readings. WordNet's frames give more verbs these codes.
decide     | VT28  | verb | 決める/v1
hope       | VT28  | verb | 望む/v5m
plan       | VT28  | verb | 計画する/vs-i
begin      | VT28  | verb | 始める/v1
start      | VT28  | verb | 始める/v1
need       | VT28  | verb | 必要がある/v5r-i
forget     | VT28  | verb | 忘れる/v1
remember   | VT28  | verb | 覚えている/v1
learn      | VT28  | verb | 学ぶ/v5b
like       | VT28  | verb | 好む/v5m
promise    | VT28  | verb | 約束する/vs-i
agree      | VT28  | verb | 同意する/vs-i
refuse     | VT28  | verb | 断る/v5r
expect     | VT28  | verb | 期待する/vs-i
ask        | VT21  | verb | 頼む/v5m
tell       | VT21  | verb | 言う/v5u
order      | VT21  | verb | 命じる/v1
allow      | VT21  | verb | 許す/v5s
give       | VT14  | verb | 与える/v1; あげる/v1
show       | VT14  | verb | 見せる/v1
send       | VT14  | verb | 送る/v5r
tell       | VT14  | verb | 言う/v5u; 話す/v5s
teach      | VT14  | verb | 教える/v1
buy        | VT14  | verb | 買う/v5u
lend       | VT14  | verb | 貸す/v5s
bring      | VT14  | verb | 持って来る/vk
pay        | VT14  | verb | 払う/v5u
offer      | VT14  | verb | 提供する/vs-i
sell       | VT14  | verb | 売る/v5r
write      | VT14  | verb | 書く/v5k
hand       | VT14  | verb | 手渡す/v5s
read       | VT14  | verb | 読む/v5m
ask        | VT14  | verb | 尋ねる/v1
pass       | VT14  | verb | 渡す/v5s
throw      | VT14  | verb | 投げる/v1
promise    | VT14  | verb | 約束する/vs-i
find       | VT14  | verb | 見つける/v1
manage     | VT28  | verb | できる/v1
continue   | VT28  | verb | 続ける/v1
fail       | VT28  | verb | 失敗する/vs-i
hate       | VT28  | verb | 嫌う/v5u
# Pretending to do or be something is making a show of it: the plain verb before ふりをする
# (知らないふりをした), not edict's 称する (to call oneself).
pretend    | VT28  | verb | ふりをする/vs-i
# Affording to do something is having the means for it: the plain verb before 余裕がある (新しい車を
# 買う余裕がない for "can't afford to buy a new car").
afford     | VT28  | verb | 余裕がある/v5r-i
wish       | VT28  | verb | 望む/v5m
choose     | VT28  | verb | 選ぶ/v5b
prefer     | VT28  | verb | 好む/v5m
expect     | VT21  | verb | 期待する/vs-i
advise     | VT21  | verb | 忠告する/vs-i
encourage  | VT21  | verb | 励ます/v5s
force      | VT21  | verb | 強いる/v1
remind     | VT21  | verb | 思い出させる/v1
warn       | VT21  | verb | 警告する/vs-i
compel     | VT21  | verb | 強いる/v1
persuade   | VT21  | verb | 説得する/vs-i
urge       | VT21  | verb | 促す/v5s
invite     | VT21  | verb | 誘う/v5u
beg        | VT21  | verb | 頼む/v5m
permit     | VT21  | verb | 許す/v5s

# Clauses joined by a comma ("When he came, we ate") use the comma's entry of the fronted phrases.

# Relative clauses: the relative pronouns, which have no word of their own in Japanese (the
# clause stands before its noun); "that" has its reading above.
who        | RelPronHuman |  | ところの/exp
whom       | RelPronHuman |  | ところの/exp
which      | RelPronNonhuman |  | ところの/exp

# Particles of particle verbs ("throw away", "get out", "sit down", "come back"): the word as a
# particle, whose grammar string is the word itself. A particle verb's reading requires its
# particle's word as a marker that some reading of the sentence provides; prepositions provide
# theirs, and these words, which are no prepositions, provide it through this reading.
away       | PRT   | away | 離れて/adv
out        | PRT   | out | 外に/adv
down       | PRT   | down | 下に/adv
back       | PRT   | back | 戻って/adv
aside      | PRT   | aside | わきに/adv
apart      | PRT   | apart | ばらばらに/adv
forward    | PRT   | forward | 前へ/adv
together   | PRT   | together | 一緒に/adv
around     | PRT   | around | 回って/adv
across     | PRT   | across | 横切って/adv
along      | PRT   | along | 一緒に/adv

# Verbs of motion and arrival with a word that is no complement ("turn right", "get here"): one
# verb each, so that the word is not read as the adjective of a linking verb ("turned right" is
# not 正しくなった).
turn right | VI01  | verb | 右に曲がる/v5r
turn left  | VI01  | verb | 左に曲がる/v5r
get here   | VI01  | verb | ここに着く/v5k
get there  | VI01  | verb | そこに着く/v5k
get home   | VI01  | verb | 家に着く/v5k
little by little | ADV | adv | 少しずつ/adv

# Linking verbs before an adjective ("He seems kind", "It got dark", "This tastes sweet"): VI08,
# whose adjective the transfer rules shape by the verb (親切そうだ, 暗くなった, 静かにしている,
# 甘い味がする).
# "become" before a noun phrase is VT08 (医者になる); "make", "keep" and "find" with an object and
# an adjective after it are VT09 (彼女を幸せにする, 部屋をきれいに保つ, 本を面白いと思う).
seem       | VI08  | verb | 見える/v1
look       | VI08  | verb | 見える/v1
appear     | VI08  | verb | 見える/v1
sound      | VI08  | verb | 聞こえる/v1
become     | VI08  | verb | なる/v5r
get        | VI08  | verb | なる/v5r
grow       | VI08  | verb | なる/v5r
turn       | VI08  | verb | なる/v5r
feel       | VI08  | verb | 感じる/v1
taste      | VI08  | verb | 味がする/vs-i
smell      | VI08  | verb | においがする/vs-i
stay       | VI08  | verb | している/v1
remain     | VI08  | verb | している/v1
become     | VT08  | verb | なる/v5r
make       | VT09  | verb | する/vs-i
keep       | VT09  | verb | 保つ/v5t
find       | VT09  | verb | 思う/v5u

# "one" standing for a noun after a demonstrative or an adjective ("this one", "a red one", "the
# big ones"): a thing (もの), a noun of its own tag (N1) that only the grammar's rules of such noun
# phrases take; the transfer rules make これ, あれ of "this one", "that one". "which one" is どれ.
which one  | WHQ   | S | どれ/pn
one        | N1    | noun | もの/n
ones       | N1    | noun.plural | もの/n

# Verbs of perception and "help" before an object and a bare infinitive ("saw him enter", "helped
# me carry"): VT10.
see        | VT10  | verb | 見る/v1
watch      | VT10  | verb | 見る/v1
hear       | VT10  | verb | 聞く/v5k
feel       | VT10  | verb | 感じる/v1
notice     | VT10  | verb | 気付く/v5k
help       | VT10  | verb | 手伝う/v5u

# Causative verbs before an object and a bare infinitive ("let me go", "made him wait"): VT11; the
# transfer rules put the infinitive's verb in its causative form (行かせて, 待たせた).
let        | VT11  | verb | させる/v1
make       | VT11  | verb | させる/v1

# Particle verbs whose object stands between the verb and the particle ("turn it off", "throw it
# away", "put it on"): the verb alone as VT03, whose particle is required elsewhere in the sentence;
# only the grammar's rule of the split particle verb takes it, joining it with the particle after
# the object.
turn       | VT03  | verb, off | 消す/v5s
turn       | VT03  | verb, on | つける/v1
turn       | VT03  | verb, down | 断る/v5r
throw      | VT03  | verb, away | 捨てる/v1
put        | VT03  | verb, on | 着る/v1
put        | VT03  | verb, away | 片付ける/v1
put        | VT03  | verb, off | 延期する/vs-i
take       | VT03  | verb, out | 取り出す/v5s
pick       | VT03  | verb, up | 拾う/v5u
give       | VT03  | verb, up | 諦める/v1
give       | VT03  | verb, back | 返す/v5s
bring      | VT03  | verb, back | 持ち帰る/v5r
make       | VT03  | verb, up | 作り上げる/v1
look       | VT03  | verb, up | 調べる/v1
try        | VT03  | verb, on | 試着する/vs-i
wake       | VT03  | verb, up | 起こす/v5s
write      | VT03  | verb, down | 書き留める/v1

# Indefinite pronouns before an adjective ("something cold", "anything new", "someone kind"):
# PRN2, whose adjective the grammar joins after it (何か冷たいもの, 誰か親切な人).
something  | PRN2  | S | 何か/pn
anything   | PRN2  | S | 何か/pn
someone    | PRN2  | S | 誰か/pn
somebody   | PRN2  | S | 誰か/pn

# Greetings as sentence words ("Good morning, Mike."): fixed phrases that stand as an interjection.
good morning | INTERJ |  | おはよう/int
good afternoon | INTERJ |  | こんにちは/int
good evening | INTERJ |  | こんばんは/int
good night | INTERJ |  | おやすみ/int
goodbye    | INTERJ |  | さようなら/int

# Everyday senses of frequent verbs whose WordNet/edict readings rank a rare or bookish sense
# first (clear 澄ます, rest 静養する, place 位置付ける, lock 閉ざす): transitive and intransitive
# readings, the transitive first.
abandon    | VT01  | verb | 捨てる/v1; 見捨てる/v1
assure     | VT01  | verb | 保証する/vs-i
bind       | VT01  | verb | 縛る/v5r; 結ぶ/v5b
burst      | VI01  | verb | 破裂する/vs-i; 裂ける/v1
charge     | VT01  | verb | 請求する/vs-i; 充電する/vs-i
clear      | VT01  | verb | 片付ける/v1; 取り除く/v5k
clear      | VI01  | verb | 晴れる/v1
direct     | VT01  | verb | 指示する/vs-i; 向ける/v1
face       | VT01  | verb | 直面する/vs-i; 向く/v5k
form       | VT01  | verb | 形成する/vs-i; 作る/v5r
form       | VI01  | verb | できる/v1; 形成される/v1
free       | VT01  | verb | 解放する/vs-i; 自由にする/vs-i
lock       | VT01  | verb | 施錠する/vs-i; 閉じ込める/v1
mark       | VT01  | verb | 印をつける/v1; 記す/v5s
place      | VT01  | verb | 置く/v5k
refer      | VI01  | verb | 言及する/vs-i; 参照する/vs-i
relieve    | VT01  | verb | 和らげる/v1; 安心させる/v1
resolve    | VT01  | verb | 解決する/vs-i; 決心する/vs-i
rest       | VI01  | verb | 休む/v5m
rest       | VT01  | verb | 休める/v1
# Water or gas that leaks escapes (漏れる); a secret that someone leaks is let out (漏らす).
leak       | VI01  | verb | 漏れる/v1
leak       | VT01  | verb | 漏らす/v5s
# Cleaning with a vacuum cleaner: 掃除機をかける ("She vacuumed the room").
vacuum     | VT01  | verb | 掃除機をかける/v1
vacuum     | VI01  | verb | 掃除機をかける/v1
# Full marks on a test are a perfect score (満点).
full marks | N     | noun.plural | 満点/n
train      | VT01  | verb | 訓練する/vs-i; 鍛える/v1
train      | VI01  | verb | 練習する/vs-i; 訓練する/vs-i
withdraw   | VT01  | verb | 引き出す/v5s; 取り消す/v5s
withdraw   | VI01  | verb | 退く/v5k; 引き下がる/v5r
crush      | VT01  | verb | 潰す/v5s; 押しつぶす/v5s
declare    | VT01  | verb | 宣言する/vs-i; 言明する/vs-i
depart     | VI01  | verb | 出発する/vs-i; 立ち去る/v5r
figure     | VT01  | verb | 考える/v1; 理解する/vs-i
generate   | VT01  | verb | 生み出す/v5s; 発生させる/v1
head       | VI01  | verb | 向かう/v5u
land       | VI01  | verb | 着陸する/vs-i; 上陸する/vs-i
sign       | VT01  | verb | 署名する/vs-i; サインする/vs-i
specify    | VT01  | verb | 指定する/vs-i; 明記する/vs-i
speed      | VI01  | verb | 急ぐ/v5g; 疾走する/vs-i
trouble    | VT01  | verb | 悩ませる/v1; 困らせる/v1

# Frequent adjectives and adverbs whose first edict sense is bookish or beside the point (broken
# だめ, opposite 裏腹, accurately きちんと, forth フォース).
academic   | ADJ   | adj | 学問の/adj-pn; 学校の/adj-pn
accurately | ADV   | adv | 正確に/adv
broken     | ADJ   | adj | 壊れた/adj-pn; 折れた/adj-pn
confused   | ADJ   | adj | 混乱した/adj-pn
dramatically | ADV | adv | 劇的に/adv
external   | ADJ   | adj | 外部の/adj-pn
federal    | ADJ   | adj | 連邦の/adj-pn
forth      | ADV   | adv | 前へ/adv
nuclear    | ADJ   | adj | 核の/adj-pn; 原子力の/adj-pn
opposite   | ADJ   | adj | 反対の/adj-pn; 向かいの/adj-pn
severely   | ADV   | adv | 厳しく/adv; ひどく/adv
@no-reading noun forth

# Frequent nouns whose first edict sense is bookish or beside the point (fortune 幸, flood 大水,
# identity 氏名, motion 動議); only words without a core verb reading, which a core noun would tie with.
appreciation | N     | noun.mass | 感謝/n; 鑑賞/n
bench      | N     | noun | ベンチ/n
bolt       | N     | noun | ボルト/n; 稲妻/n
command    | N     | noun | 命令/n; 指揮/n
conception | N     | noun | 概念/n; 考え/n
flood      | N     | noun | 洪水/n
fortune    | N     | noun | 運/n; 財産/n
horn       | N     | noun | 角/n; 警笛/n
identity   | N     | noun | 身元/n; 正体/n
mate       | N     | noun | 仲間/n
motion     | N     | noun | 動き/n; 動作/n
opening    | N     | noun | 開始/n; 開口部/n
presentation | N     | noun | 発表/n; 提示/n
round      | N     | noun | 一回り/n; ラウンド/n
separation | N     | noun | 分離/n; 別れ/n
settlement | N     | noun | 解決/n; 定住/n

# People's names: common English given names and family names with their katakana, as proper
# nouns (the "name" preset). A capitalised headword with that preset is the name's own entry and
# leaves the lower-case word alone ("Ken" ケン, "ken" 視界; "Smith" スミス, "smith" 鍛冶屋). Names
# that are mostly everyday words at the start of a sentence (Will, May, Hope, Young, Green) are
# left out.
# Given names
Aaron      | N     | name | アーロン/n
Abigail    | N     | name | アビゲイル/n
Adam       | N     | name | アダム/n
Alan       | N     | name | アラン/n
Albert     | N     | name | アルバート/n
Alex       | N     | name | アレックス/n
Alexander  | N     | name | アレクサンダー/n
Alice      | N     | name | アリス/n
Allen      | N     | name | アレン/n
Amanda     | N     | name | アマンダ/n
Amelia     | N     | name | アメリア/n
Amy        | N     | name | エイミー/n
Andrea     | N     | name | アンドレア/n
Andrew     | N     | name | アンドリュー/n
Andy       | N     | name | アンディ/n
Angela     | N     | name | アンジェラ/n
Ann        | N     | name | アン/n
Anna       | N     | name | アンナ/n
Anne       | N     | name | アン/n
Annie      | N     | name | アニー/n
Anthony    | N     | name | アンソニー/n
Arthur     | N     | name | アーサー/n
Ashley     | N     | name | アシュリー/n
Austin     | N     | name | オースティン/n
Barbara    | N     | name | バーバラ/n
Ben        | N     | name | ベン/n
Benjamin   | N     | name | ベンジャミン/n
Beth       | N     | name | ベス/n
Betty      | N     | name | ベティ/n
Billy      | N     | name | ビリー/n
Bob        | N     | name | ボブ/n
Bobby      | N     | name | ボビー/n
Brandon    | N     | name | ブランドン/n
Brenda     | N     | name | ブレンダ/n
Brian      | N     | name | ブライアン/n
Bruce      | N     | name | ブルース/n
Bryan      | N     | name | ブライアン/n
Carl       | N     | name | カール/n
Carol      | N     | name | キャロル/n
Caroline   | N     | name | キャロライン/n
Carolyn    | N     | name | キャロリン/n
Catherine  | N     | name | キャサリン/n
Cathy      | N     | name | キャシー/n
Charles    | N     | name | チャールズ/n
Charlie    | N     | name | チャーリー/n
Charlotte  | N     | name | シャーロット/n
Cheryl     | N     | name | シェリル/n
Chloe      | N     | name | クロエ/n
Chris      | N     | name | クリス/n
Christina  | N     | name | クリスティーナ/n
Christine  | N     | name | クリスティン/n
Christopher | N     | name | クリストファー/n
Clara      | N     | name | クララ/n
Colin      | N     | name | コリン/n
Cynthia    | N     | name | シンシア/n
Dan        | N     | name | ダン/n
Daniel     | N     | name | ダニエル/n
Danny      | N     | name | ダニー/n
Dave       | N     | name | デイブ/n
David      | N     | name | デビッド/n
Debra      | N     | name | デブラ/n
Deborah    | N     | name | デボラ/n
Dennis     | N     | name | デニス/n
Diana      | N     | name | ダイアナ/n
Diane      | N     | name | ダイアン/n
Donald     | N     | name | ドナルド/n
Donna      | N     | name | ドナ/n
Doris      | N     | name | ドリス/n
Dorothy    | N     | name | ドロシー/n
Douglas    | N     | name | ダグラス/n
Dylan      | N     | name | ディラン/n
Eddie      | N     | name | エディ/n
Edward     | N     | name | エドワード/n
Eleanor    | N     | name | エレノア/n
Elizabeth  | N     | name | エリザベス/n
Ella       | N     | name | エラ/n
Ellen      | N     | name | エレン/n
Ellie      | N     | name | エリー/n
Emily      | N     | name | エミリー/n
Emma       | N     | name | エマ/n
Eric       | N     | name | エリック/n
Ethan      | N     | name | イーサン/n
Eugene     | N     | name | ユージーン/n
Eva        | N     | name | エバ/n
Evelyn     | N     | name | エブリン/n
Frances    | N     | name | フランセス/n
Francis    | N     | name | フランシス/n
Fred       | N     | name | フレッド/n
Frederick  | N     | name | フレデリック/n
George     | N     | name | ジョージ/n
Gloria     | N     | name | グロリア/n
Gordon     | N     | name | ゴードン/n
Greg       | N     | name | グレッグ/n
Gregory    | N     | name | グレゴリー/n
Hannah     | N     | name | ハンナ/n
Harold     | N     | name | ハロルド/n
Harriet    | N     | name | ハリエット/n
Harry      | N     | name | ハリー/n
Helen      | N     | name | ヘレン/n
Henry      | N     | name | ヘンリー/n
Howard     | N     | name | ハワード/n
Hugh       | N     | name | ヒュー/n
Ian        | N     | name | イアン/n
Irene      | N     | name | アイリーン/n
Isabella   | N     | name | イザベラ/n
Jack       | N     | name | ジャック/n
Jacob      | N     | name | ジェイコブ/n
Jacqueline | N     | name | ジャクリーン/n
Jake       | N     | name | ジェイク/n
James      | N     | name | ジェームズ/n
Jane       | N     | name | ジェーン/n
Janet      | N     | name | ジャネット/n
Janice     | N     | name | ジャニス/n
Jason      | N     | name | ジェイソン/n
Jeff       | N     | name | ジェフ/n
Jeffrey    | N     | name | ジェフリー/n
Jennifer   | N     | name | ジェニファー/n
Jenny      | N     | name | ジェニー/n
Jeremy     | N     | name | ジェレミー/n
Jerry      | N     | name | ジェリー/n
Jessica    | N     | name | ジェシカ/n
Jill       | N     | name | ジル/n
Jim        | N     | name | ジム/n
Jimmy      | N     | name | ジミー/n
Joan       | N     | name | ジョーン/n
Joe        | N     | name | ジョー/n
John       | N     | name | ジョン/n
Johnny     | N     | name | ジョニー/n
Jonathan   | N     | name | ジョナサン/n
Joseph     | N     | name | ジョセフ/n
Josh       | N     | name | ジョシュ/n
Joshua     | N     | name | ジョシュア/n
Joyce      | N     | name | ジョイス/n
Judith     | N     | name | ジュディス/n
Judy       | N     | name | ジュディ/n
Julia      | N     | name | ジュリア/n
Julie      | N     | name | ジュリー/n
Justin     | N     | name | ジャスティン/n
Karen      | N     | name | カレン/n
Kate       | N     | name | ケイト/n
Katherine  | N     | name | キャサリン/n
Kathleen   | N     | name | キャスリーン/n
Kathy      | N     | name | キャシー/n
Keith      | N     | name | キース/n
Kelly      | N     | name | ケリー/n
Ken        | N     | name | ケン/n
Kenneth    | N     | name | ケネス/n
Kevin      | N     | name | ケビン/n
Kim        | N     | name | キム/n
Kimberly   | N     | name | キンバリー/n
Kyle       | N     | name | カイル/n
Larry      | N     | name | ラリー/n
Laura      | N     | name | ローラ/n
Lauren     | N     | name | ローレン/n
Leo        | N     | name | レオ/n
Leonard    | N     | name | レナード/n
Liam       | N     | name | リアム/n
Linda      | N     | name | リンダ/n
Lisa       | N     | name | リサ/n
Liz        | N     | name | リズ/n
Louis      | N     | name | ルイ/n
Louise     | N     | name | ルイーズ/n
Lucas      | N     | name | ルーカス/n
Lucy       | N     | name | ルーシー/n
Luke       | N     | name | ルーク/n
Margaret   | N     | name | マーガレット/n
Maria      | N     | name | マリア/n
Marie      | N     | name | マリー/n
Martha     | N     | name | マーサ/n
Mary       | N     | name | メアリー/n
Matt       | N     | name | マット/n
Matthew    | N     | name | マシュー/n
Megan      | N     | name | ミーガン/n
Melissa    | N     | name | メリッサ/n
Mia        | N     | name | ミア/n
Michael    | N     | name | マイケル/n
Michelle   | N     | name | ミシェル/n
Mike       | N     | name | マイク/n
Molly      | N     | name | モリー/n
Monica     | N     | name | モニカ/n
Nancy      | N     | name | ナンシー/n
Natalie    | N     | name | ナタリー/n
Nathan     | N     | name | ネイサン/n
Neil       | N     | name | ニール/n
Nicholas   | N     | name | ニコラス/n
Nick       | N     | name | ニック/n
Nicole     | N     | name | ニコール/n
Nina       | N     | name | ニーナ/n
Noah       | N     | name | ノア/n
Nora       | N     | name | ノラ/n
Norman     | N     | name | ノーマン/n
Olivia     | N     | name | オリビア/n
Oliver     | N     | name | オリバー/n
Oscar      | N     | name | オスカー/n
Owen       | N     | name | オーウェン/n
Pamela     | N     | name | パメラ/n
Patricia   | N     | name | パトリシア/n
Patrick    | N     | name | パトリック/n
Paul       | N     | name | ポール/n
Paula      | N     | name | ポーラ/n
Peggy      | N     | name | ペギー/n
Peter      | N     | name | ピーター/n
Philip     | N     | name | フィリップ/n
Rachel     | N     | name | レイチェル/n
Ralph      | N     | name | ラルフ/n
Rebecca    | N     | name | レベッカ/n
Richard    | N     | name | リチャード/n
Rita       | N     | name | リタ/n
Robert     | N     | name | ロバート/n
Roger      | N     | name | ロジャー/n
Ronald     | N     | name | ロナルド/n
Roy        | N     | name | ロイ/n
Ryan       | N     | name | ライアン/n
Sally      | N     | name | サリー/n
Sam        | N     | name | サム/n
Samantha   | N     | name | サマンサ/n
Samuel     | N     | name | サミュエル/n
Sandra     | N     | name | サンドラ/n
Sara       | N     | name | サラ/n
Sarah      | N     | name | サラ/n
Scott      | N     | name | スコット/n
Sean       | N     | name | ショーン/n
Sharon     | N     | name | シャロン/n
Shirley    | N     | name | シャーリー/n
Simon      | N     | name | サイモン/n
Sophia     | N     | name | ソフィア/n
Sophie     | N     | name | ソフィー/n
Stanley    | N     | name | スタンリー/n
Stephanie  | N     | name | ステファニー/n
Stephen    | N     | name | スティーブン/n
Steve      | N     | name | スティーブ/n
Steven     | N     | name | スティーブン/n
Susan      | N     | name | スーザン/n
Ted        | N     | name | テッド/n
Teresa     | N     | name | テレサ/n
Timothy    | N     | name | ティモシー/n
Tim        | N     | name | ティム/n
Tina       | N     | name | ティナ/n
Tom        | N     | name | トム/n
Tommy      | N     | name | トミー/n
Tony       | N     | name | トニー/n
Tracy      | N     | name | トレーシー/n
Tyler      | N     | name | タイラー/n
Vanessa    | N     | name | バネッサ/n
Victor     | N     | name | ビクター/n
Victoria   | N     | name | ビクトリア/n
Vincent    | N     | name | ビンセント/n
Walter     | N     | name | ウォルター/n
Wendy      | N     | name | ウェンディ/n
William    | N     | name | ウィリアム/n
Zoe        | N     | name | ゾーイ/n
# Given names spelt as everyday words. The capital headword decides nothing by itself: inside a
# sentence the capitals prefer it ("I met Rose", ローズ), at its start the parse and the classes of
# the words around choose ("Rose is my sister" ローズ, "Mark the answers" 印をつける); a plural or
# an article keeps the common noun ("Roses are red").
Bill       | N     | name | ビル/n
Daisy      | N     | name | デイジー/n
Dawn       | N     | name | ドーン/n
Frank      | N     | name | フランク/n
Grace      | N     | name | グレース/n
Holly      | N     | name | ホリー/n
Iris       | N     | name | アイリス/n
Lily       | N     | name | リリー/n
Mark       | N     | name | マーク/n
Pat        | N     | name | パット/n
Penny      | N     | name | ペニー/n
Ray        | N     | name | レイ/n
Rob        | N     | name | ロブ/n
Rose       | N     | name | ローズ/n
Ruby       | N     | name | ルビー/n
Sandy      | N     | name | サンディ/n
Violet     | N     | name | バイオレット/n
# Family names
Adams      | N     | name | アダムズ/n
Anderson   | N     | name | アンダーソン/n
Bailey     | N     | name | ベイリー/n
Baker      | N     | name | ベーカー/n
Bennett    | N     | name | ベネット/n
Brooks     | N     | name | ブルックス/n
Brown      | N     | name | ブラウン/n
Bryant     | N     | name | ブライアント/n
Butler     | N     | name | バトラー/n
Campbell   | N     | name | キャンベル/n
Carter     | N     | name | カーター/n
Chapman    | N     | name | チャップマン/n
Clark      | N     | name | クラーク/n
Clarke     | N     | name | クラーク/n
Collins    | N     | name | コリンズ/n
Cooper     | N     | name | クーパー/n
Crawford   | N     | name | クロフォード/n
Davies     | N     | name | デイビース/n
Davis      | N     | name | デイビス/n
Dixon      | N     | name | ディクソン/n
Edwards    | N     | name | エドワーズ/n
Ellis      | N     | name | エリス/n
Evans      | N     | name | エバンズ/n
Ferguson   | N     | name | ファーガソン/n
Fisher     | N     | name | フィッシャー/n
Foster     | N     | name | フォスター/n
Fraser     | N     | name | フレーザー/n
Garcia     | N     | name | ガルシア/n
Gibson     | N     | name | ギブソン/n
Graham     | N     | name | グレアム/n
Griffin    | N     | name | グリフィン/n
Hamilton   | N     | name | ハミルトン/n
Hansen     | N     | name | ハンセン/n
Harris     | N     | name | ハリス/n
Harrison   | N     | name | ハリソン/n
Hawkins    | N     | name | ホーキンス/n
Hayes      | N     | name | ヘイズ/n
Henderson  | N     | name | ヘンダーソン/n
Holmes     | N     | name | ホームズ/n
Hudson     | N     | name | ハドソン/n
Hughes     | N     | name | ヒューズ/n
Jackson    | N     | name | ジャクソン/n
Jenkins    | N     | name | ジェンキンス/n
Johnson    | N     | name | ジョンソン/n
Johnston   | N     | name | ジョンストン/n
Jones      | N     | name | ジョーンズ/n
Kennedy    | N     | name | ケネディ/n
Lee        | N     | name | リー/n
Lewis      | N     | name | ルイス/n
Marshall   | N     | name | マーシャル/n
Martin     | N     | name | マーティン/n
Martinez   | N     | name | マルティネス/n
Mitchell   | N     | name | ミッチェル/n
Moore      | N     | name | ムーア/n
Morgan     | N     | name | モーガン/n
Morris     | N     | name | モリス/n
Murphy     | N     | name | マーフィー/n
Murray     | N     | name | マレー/n
Myers      | N     | name | マイヤーズ/n
Nelson     | N     | name | ネルソン/n
Palmer     | N     | name | パーマー/n
Parker     | N     | name | パーカー/n
Patterson  | N     | name | パターソン/n
Perry      | N     | name | ペリー/n
Peterson   | N     | name | ピーターソン/n
Phillips   | N     | name | フィリップス/n
Pierce     | N     | name | ピアース/n
Porter     | N     | name | ポーター/n
Powell     | N     | name | パウエル/n
Reynolds   | N     | name | レイノルズ/n
Richardson | N     | name | リチャードソン/n
Roberts    | N     | name | ロバーツ/n
Robertson  | N     | name | ロバートソン/n
Robinson   | N     | name | ロビンソン/n
Rodriguez  | N     | name | ロドリゲス/n
Rogers     | N     | name | ロジャーズ/n
Ross       | N     | name | ロス/n
Russell    | N     | name | ラッセル/n
Sanders    | N     | name | サンダース/n
Simmons    | N     | name | シモンズ/n
Smith      | N     | name | スミス/n
Spencer    | N     | name | スペンサー/n
Stevens    | N     | name | スティーブンス/n
Stewart    | N     | name | スチュワート/n
Sullivan   | N     | name | サリバン/n
Taylor     | N     | name | テイラー/n
Thomas     | N     | name | トーマス/n
Thompson   | N     | name | トンプソン/n
Tucker     | N     | name | タッカー/n
Turner     | N     | name | ターナー/n
Walker     | N     | name | ウォーカー/n
Wallace    | N     | name | ウォレス/n
Warren     | N     | name | ウォーレン/n
Watson     | N     | name | ワトソン/n
Wells      | N     | name | ウェルズ/n
Williams   | N     | name | ウィリアムズ/n
Wilson     | N     | name | ウィルソン/n
Wright     | N     | name | ライト/n

# Gerund complements (VT33: "enjoy reading", "stop talking", "keep waiting"): common verbs
# that take an -ing verb phrase as their object, beside their plain readings.
enjoy      | VT33  | verb | 楽しむ/v5m
stop       | VT33  | verb | やめる/v1
quit       | VT33  | verb | やめる/v1
finish     | VT33  | verb | 終える/v1
avoid      | VT33  | verb | 避ける/v1
keep       | VT33  | verb | 続ける/v1
continue   | VT33  | verb | 続ける/v1
begin      | VT33  | verb | 始める/v1
start      | VT33  | verb | 始める/v1
remember   | VT33  | verb | 覚えている/v1
forget     | VT33  | verb | 忘れる/v1
imagine    | VT33  | verb | 想像する/vs-i
practice   | VT33  | verb | 練習する/vs-i
practise   | VT33  | verb | 練習する/vs-i
like       | VT33  | verb | 好む/v5m
love       | VT33  | verb | 好む/v5m
hate       | VT33  | verb | 嫌う/v5u
dislike    | VT33  | verb | 嫌う/v5u
miss       | VT33  | verb | 逃す/v5s
consider   | VT33  | verb | 考える/v1
go         | VT33  | verb | 行く/v5k-s

# Weather verbs, whose subject "it" has no Japanese word: the verb says what falls or happens
# (雪が降る), as "rain" does.
snow       | VI01  | verb | 雪が降る/v5r
hail       | VI01  | verb | 雹が降る/v5r

# Particle verbs of relying, whose Japanese verb takes "ni" (彼に頼る).
rely on    | VT07  | verb, on | 頼る/v5r
depend on  | VT07  | verb, on | 頼る/v5r; 依存する/vs-i

# Particle verbs of putting one's mind on a thing, whose Japanese verb takes "ni" (仕事に集中する).
concentrate on | VT07 | verb, on | 集中する/vs-i
focus on   | VT07  | verb, on | 集中する/vs-i

# Titles before a person's name (grammar code TITLE2), which follow the name in Japanese:
# さん for the everyday titles, 先生 for a doctor or a professor (ブラウンさん, ハリス先生).
mr.        | TITLE2 |  | さん/n
mrs.       | TITLE2 |  | さん/n
ms.        | TITLE2 |  | さん/n
miss       | TITLE2 |  | さん/n
dr.        | TITLE2 |  | 先生/n
# The same titles as British English writes them, without a period ("Mr Smith").
mr         | TITLE2 |  | さん/n
mrs        | TITLE2 |  | さん/n
ms         | TITLE2 |  | さん/n
dr         | TITLE2 |  | 先生/n
professor  | TITLE2 |  | 先生/n

# Everyday readings of words whose dictionary sense ranks a bookish word first: help as a noun is
# 助け (一助 is "a little help").
help       | N     | noun.mass | 助け/n

# Activities that "go" takes as an -ing form ("go shopping": 買い物しに行く); their verbs are
# missing from WordNet and edict's verb lists.
shop       | VI01  | verb | 買い物する/vs-i
sightsee   | VI01  | verb | 観光する/vs-i

# Verbs of change with an adjective or a participle that together name one event ("Her dream came
# true", "The well ran dry", "The milk went bad", "He fell asleep", "They got married"): one
# intransitive verb each, as the verbs
# of motion with a word that is no complement above, since "come", "run", "go" and "fall" with any
# other adjective are no linking verbs ("run fast" is not 速くなる).
come true  | VI01  | verb | 叶う/v5u; 実現する/vs-i; 本当になる/v5r
run dry    | VI01  | verb | 干上がる/v5r; 乾く/v5k
go bad     | VI01  | verb | 腐る/v5r
go wrong   | VI01  | verb | 失敗する/vs-i
go mad     | VI01  | verb | 気が狂う/v5u
go crazy   | VI01  | verb | 気が狂う/v5u
go bankrupt | VI01 | verb | 破産する/vs-i
go blind   | VI01  | verb | 失明する/vs-i
go missing | VI01  | verb | 行方不明になる/v5r
go abroad  | VI01  | verb | 海外に行く/v5k-s
# Keeping still or silent is staying so (黙っている, じっとしている), not holding a thing (保つ).
# Going to bed is going to sleep for the night (寝る), not edict's falling asleep (寝付く); staying in
# bed is lying there (寝ている).
go to bed  | VI01  | verb | 寝る/v1
stay in bed | VI01 | verb | 寝ている/v1
# Staying home is being at home (家にいる), not a stay as a guest (滞在する); seeing a doctor is
# being examined by one (医者に診てもらう), not looking at one.
stay home  | VI01  | verb | 家にいる/v1
stay at home | VI01 | verb | 家にいる/v1
see a doctor | VI01 | verb | 医者に診てもらう/v5u
keep quiet | VI01  | verb | 黙っている/v1
keep silent | VI01 | verb | 黙っている/v1
keep still | VI01  | verb | じっとしている/v1
keep calm  | VI01  | verb | 落ち着いている/v1
get angry  | VI01  | verb | 怒る/v5r
get tired  | VI01  | verb | 疲れる/v1
get well   | VI01  | verb | 良くなる/v5r
get sick   | VI01  | verb | 病気になる/v5r
get wet    | VI01  | verb | ぬれる/v1
get bored  | VI01  | verb | 退屈する/vs-i
get worried | VI01 | verb | 心配になる/v5r
get used to | VT13 | verb, to | 慣れる/v1
fall asleep | VI01 | verb | 眠り込む/v5m; 寝入る/v5r
fall ill   | VI01  | verb | 病気になる/v5r
fall silent | VI01 | verb | 黙り込む/v5m
get married | VI01 | verb | 結婚する/vs-i
get dressed | VI01 | verb | 服を着る/v1
get drunk  | VI01  | verb | 酔う/v5u
get hurt   | VI01  | verb | 怪我をする/vs-i
burst into tears | VI01 | verb | 泣き出す/v5s
# Their participles spelt as the base ("has come true", "has run dry").
come true  | VI01  | verb.ppl | <come true
run dry    | VI01  | verb.ppl | <run dry

# Verbs of spending time with an object and an -ing verb phrase ("spent the day reading"): VT31,
# whose -ing phrase the grammar puts before the time in its -te form (読んで一日を過ごした).
spend      | VT31  | verb | 過ごす/v5s

# Verbs with an object and a participle: wanting it done (VT32: "want it done", それをしてほしい)
# and having someone else do it (VT34: "had my hair cut", 髪を切ってもらった).
want       | VT32  | verb | 欲しい/adj-i
need       | VT32  | verb | 欲しい/adj-i
# "need" as a noun is a necessity (必要: "There is no need to hurry": 急ぐ必要がない), not edict's
# 困窮 (want, poverty).
need       | N     | noun | 必要/n
have       | VT34  | verb | もらう/v5u
get        | VT34  | verb | もらう/v5u
# "have" with an object and a bare infinitive ("had him repair the car"): VT12, the same もらう
# after the act's -te form (彼に車を修理してもらった).
have       | VT12  | verb | もらう/v5u

# "leave" with an object and an adjective, "leave" and "keep" with an object and "on":
# the object left as it is (VT29: "left the door open", ドアを開いたままにした, "kept the radio on").
leave      | VT29  | verb | する/vs-i
keep       | VT29  | verb | する/vs-i

# "keep" with an object and an -ing verb phrase ("kept him waiting"): VT30, whose act the transfer
# rules put in the causative (彼を待たせた). Not "leave", whose object is more often a place left
# ("left the room crying").
keep       | VT30  | verb | させる/v1
# "find" with an object and an -ing act going on ("found him sleeping"), as a verb of perception:
# VT10 (彼が眠っているのを見つけた).
find       | VT10  | verb | 見つける/v1

# More particle verbs: transitive ones joined (VT07, "think over the plan") and split by their
# object (VT03, "think it over", "ring her up"); ones that take no object (VI03, "The radio won't
# turn on", "Night is drawing on"). Each with the one Japanese verb the pair means.
think over | VT07  | verb, over | よく考える/v1
talk over  | VT07  | verb, over | 話し合う/v5u
look over  | VT07  | verb, over | 目を通す/v5s
ring up    | VT07  | verb, up | 電話する/vs-i
call up    | VT07  | verb, up | 電話する/vs-i
call off   | VT07  | verb, off | 中止する/vs-i
hand in    | VT07  | verb, in | 提出する/vs-i
hand over  | VT07  | verb, over | 手渡す/v5s
see off    | VT07  | verb, off | 見送る/v5r
put back   | VT07  | verb, back | 戻す/v5s
throw out  | VT07  | verb, out | 捨てる/v1
take away  | VT07  | verb, away | 持ち去る/v5r; 取り上げる/v1
give away  | VT07  | verb, away | 譲る/v5r
let in     | VT07  | verb, in | 入れる/v1
let out    | VT07  | verb, out | 出す/v5s
tear up    | VT07  | verb, up | 破る/v5r
knock down | VT07  | verb, down | 倒す/v5s
figure out | VT07  | verb, out | 理解する/vs-i
let down   | VT07  | verb, down | 失望させる/v1
switch on  | VT07  | verb, on | つける/v1
switch off | VT07  | verb, off | 消す/v5s
pick out   | VT07  | verb, out | 選ぶ/v5b
send for   | VT07  | verb, for | 呼ぶ/v5b
call on    | VT07  | verb, on | 訪ねる/v1
take on    | VT07  | verb, on | 引き受ける/v1
think      | VT03  | verb, over | よく考える/v1
talk       | VT03  | verb, over | 話し合う/v5u
look       | VT03  | verb, over | 目を通す/v5s
ring       | VT03  | verb, up | 電話する/vs-i
call       | VT03  | verb, up | 電話する/vs-i
call       | VT03  | verb, off | 中止する/vs-i
hand       | VT03  | verb, in | 提出する/vs-i
see        | VT03  | verb, off | 見送る/v5r
let        | VT03  | verb, down | 失望させる/v1
switch     | VT03  | verb, on | つける/v1
switch     | VT03  | verb, off | 消す/v5s
put        | VT03  | verb, out | 消す/v5s
bring      | VT03  | verb, up | 育てる/v1
fill       | VT03  | verb, in | 記入する/vs-i
clean      | VT03  | verb, up | 片付ける/v1
put        | VT03  | verb, down | 置く/v5k
put        | VT03  | verb, back | 戻す/v5s
throw      | VT03  | verb, out | 捨てる/v1
take       | VT03  | verb, away | 持ち去る/v5r
give       | VT03  | verb, away | 譲る/v5r
let        | VT03  | verb, in | 入れる/v1
let        | VT03  | verb, out | 出す/v5s
tear       | VT03  | verb, up | 破る/v5r
knock      | VT03  | verb, down | 倒す/v5s
call       | VT03  | verb, back | 折り返し電話する/vs-i
set        | VT03  | verb, up | 設置する/vs-i
cut        | VT03  | verb, off | 切り離す/v5s
pay        | VT03  | verb, back | 返す/v5s
work       | VT03  | verb, out | 解決する/vs-i
hand       | VT03  | verb, over | 手渡す/v5s
figure     | VT03  | verb, out | 理解する/vs-i
turn on    | VI03  | verb, on | つく/v5k
turn off   | VI03  | verb, off | 消える/v1
draw on    | VI03  | verb, on | 近づく/v5k
carry on   | VI03  | verb, on | 続ける/v1
calm down  | VI03  | verb, down | 落ち着く/v5k
stay up    | VI03  | verb, up | 起きている/v1
set off    | VI03  | verb, off | 出発する/vs-i
set out    | VI03  | verb, out | 出発する/vs-i
break down | VI03  | verb, down | 故障する/vs-i
give in    | VI03  | verb, in | 降参する/vs-i
watch out  | VI03  | verb, out | 気をつける/v1
# Everyday intransitive particle verbs whose particle names where or how one goes: one verb each
# in Japanese (逃げ去る, 振り返る), so an adverb after the particle ("made off quickly") modifies the
# verb and the particle is not read as an adverb of its own.
make off   | VI03  | verb, off | 逃げ去る/v5r
run off    | VI03  | verb, off | 走り去る/v5r
go off     | VI03  | verb, off | 鳴る/v5r; 爆発する/vs-i
get away   | VI03  | verb, away | 逃げる/v1
walk away  | VI03  | verb, away | 立ち去る/v5r
fly away   | VI03  | verb, away | 飛び去る/v5r
pass away  | VI03  | verb, away | 亡くなる/v5r
come over  | VI03  | verb, over | やって来る/vk
come down  | VI03  | verb, down | 降りて来る/vk
get together | VI03 | verb, together | 集まる/v5r
move on    | VI03  | verb, on | 先に進む/v5m
move out   | VI03  | verb, out | 引っ越す/v5s
break up   | VI03  | verb, up | 別れる/v1
sit up     | VI03  | verb, up | 起き上がる/v5r
look back  | VI03  | verb, back | 振り返る/v5r
look around | VI03 | verb, around | 見回す/v5s
turn around | VI03 | verb, around | 振り向く/v5k
turn back  | VI03  | verb, back | 引き返す/v5s
eat out    | VI03  | verb, out | 外食する/vs-i
pass out   | VI03  | verb, out | 気絶する/vs-i
show off   | VI03  | verb, off | 見せびらかす/v5s
show off   | VT07  | verb, off | 見せびらかす/v5s
fall over  | VI03  | verb, over | 転ぶ/v5b
fall off   | VI03  | verb, off | 落ちる/v1
get down   | VI03  | verb, down | 降りる/v1
drop by    | VI03  | verb, by | 立ち寄る/v5r
hang out   | VI03  | verb, out | 遊ぶ/v5b
settle down | VI03 | verb, down | 落ち着く/v5k
cool down  | VI03  | verb, down | 冷める/v1
warm up    | VI03  | verb, up | 暖まる/v5r
catch up   | VI03  | verb, up | 追いつく/v5k
# Their transitive use, which the entries above would otherwise take from WordNet ("broke up the
# party", "pass out the papers", "warm up the soup").
break up   | VT07  | verb, up | 解散させる/v1; 砕く/v5k
pass out   | VT07  | verb, out | 配る/v5r
warm up    | VT07  | verb, up | 温める/v1
cool down  | VT07  | verb, down | 冷やす/v5s
# The other use of some of them, which an entry here must give as well, since it takes the place
# of the headword's WordNet readings ("break down the wall", "I rang up").
break down | VT07  | verb, down | 壊す/v5s
set off    | VT07  | verb, off | 引き起こす/v5s
carry on   | VT07  | verb, on | 続ける/v1
calm down  | VT07  | verb, down | 落ち着かせる/v1
ring up    | VI03  | verb, up | 電話する/vs-i
call up    | VI03  | verb, up | 電話する/vs-i
switch off | VI03  | verb, off | スイッチを切る/v5r
get off    | VI03  | verb, off | 降りる/v1
get on     | VI03  | verb, on | 乗る/v5r
look out   | VI03  | verb, out | 外を見る/v1
look out   | VT07  | verb, out | 眺める/v1
# Particle verbs of three words, the last a preposition before the object ("put up with him",
# "ran out of water"): VT13, one Japanese verb, which the grammar prefers to the two-word particle
# verb with a prepositional phrase ("run out" and "of water").
put up with | VT13  | verb, with | 我慢する/vs-i
run out of | VT13  | verb, of | 使い果たす/v5s
come up with | VT13  | verb, with | 思いつく/v5k
keep up with | VT13  | verb, with | ついていく/v5k
carry on with | VT13  | verb, with | 続ける/v1
go on with | VT13  | verb, with | 続ける/v1
get along with | VT13  | verb, with | 仲良くする/vs-i
look down on | VT13  | verb, on | 見下す/v5s
look forward to | VT13  | verb, to | 楽しみにする/vs-i
get down to | VT13  | verb, to | 取りかかる/v5r
# "over" after the copula: finished ("The game is over": 試合は終わっている), an adjective stored as a
# past verb form, which the copula rules make the -te iru form.
over       | ADJ   | adj | 終わった/adj-pn
# "Come on!": urging, a sentence word (さあ).
come on    | INTERJ |  | さあ/int
take off   | VI03  | verb, off | 離陸する/vs-i
# Going on with an -ing act ("carried on working", "kept on talking"): VT33, the act's stem before
# 続ける (働き続けた).
keep on    | VT33  | verb, on | 続ける/v1
carry on   | VT33  | verb, on | 続ける/v1
go on      | VT33  | verb, on | 続ける/v1
# "lose no time" before an -ing act ("lost no time coming back"): VT33, hurrying to do it (戻るのを
# 急いだ).
lose no time | VT33 | verb | 急ぐ/v5g

# Everyday particle verbs whose sense is the pair's, not the verb's with a direction: overcoming
# (乗り越える), keeping for later (取っておく), breaking out (起こる), filling (いっぱいにする),
# waiting a moment (待つ), pulling over (車を寄せる, 止める), sorting (整理する), using up
# (使い果たす), wearing out (すり減る), working on a thing (取り組む, with に), coming along
# (一緒に来る), laying off (解雇する), mixing up (混同する), passing by (通り過ぎる), throwing up
# (吐く), speaking up (大きな声で話す), counting on (頼りにする), running after (追いかける),
# taking up a pastime (始める), turning into (変わる, with に), falling behind (遅れる, with に),
# backing up (バックアップする), getting along (仲良くやる), getting through (乗り切る), going over
# (見直す), going through (経験する), making out (理解する), picking on (いじめる), showing around
# (案内する), dropping out (中退する), signing up (登録する), bringing about (引き起こす), breaking
# into (押し入る, with に), fitting in (溶け込む), hanging up the phone (電話を切る), giving off
# (放つ), cutting down on (減らす). An entry here stands for the pair's other readings as well, so
# a pair used both with and without an object has both.
get over   | VT07  | verb, over | 乗り越える/v1
set aside  | VT07  | verb, aside | 取っておく/v5k
break out  | VI03  | verb, out | 起こる/v5r
fill up    | VT07  | verb, up | いっぱいにする/vs-i
fill up    | VI03  | verb, up | いっぱいになる/v5r
hang on    | VI03  | verb, on | 待つ/v5t
pull over  | VI03  | verb, over | 車を寄せる/v1
pull over  | VT07  | verb, over | 止める/v1
sort out   | VT07  | verb, out | 整理する/vs-i; 解決する/vs-i
use up     | VT07  | verb, up | 使い果たす/v5s
wear out   | VI03  | verb, out | すり減る/v5r
wear out   | VT07  | verb, out | すり減らす/v5s
work on    | VT07  | verb, on | 取り組む/v5m
come along | VI03  | verb, along | 一緒に来る/vk
lay off    | VT07  | verb, off | 解雇する/vs-i
mix up     | VT07  | verb, up | 混同する/vs-i
pass by    | VI03  | verb, by | 通り過ぎる/v1
pass by    | VT07  | verb, by | 通り過ぎる/v1
throw up   | VI03  | verb, up | 吐く/v5k
speak up   | VI03  | verb, up | 大きな声で話す/v5s
count on   | VT07  | verb, on | 頼りにする/vs-i
run after  | VT07  | verb, after | 追いかける/v1
take up    | VT07  | verb, up | 始める/v1
turn into  | VT07  | verb, into | 変わる/v5r
fall behind | VI03 | verb, behind | 遅れる/v1
fall behind | VT07 | verb, behind | 遅れる/v1
back up    | VT07  | verb, up | バックアップする/vs-i
back up    | VI03  | verb, up | 後退する/vs-i
get along  | VI03  | verb, along | 仲良くやる/v5r
get through | VT07 | verb, through | 乗り切る/v5r
go over    | VT07  | verb, over | 見直す/v5s
go through | VT07  | verb, through | 経験する/vs-i
make out   | VT07  | verb, out | 理解する/vs-i
pick on    | VT07  | verb, on | いじめる/v1
show around | VT07 | verb, around | 案内する/vs-i
drop out   | VI03  | verb, out | 中退する/vs-i
sign up    | VI03  | verb, up | 登録する/vs-i
bring about | VT07 | verb, about | 引き起こす/v5s
break into | VT07  | verb, into | 押し入る/v5r
fit in     | VI03  | verb, in | 溶け込む/v5m
hang up    | VI03  | verb, up | 電話を切る/v5r
give off   | VT07  | verb, off | 放つ/v5t
cut down on | VT13 | verb, on | 減らす/v5s

# Word choice: everyday loanwords that the dictionary ranks below an older word (テニス, not
# 庭球); the dictionary's compounds of the word (テニスボール) keep their own readings.
tennis     | N     | noun.mass | テニス/n

# Word choice: "leave" without an object is departing (出発する: "The train leaves at six", "He
# left early"); with one it keeps 去る / 残す.
leave      | VI01  | verb | 出発する/vs-i

# Dates and days of the week as time adverbials ("last August", "next Monday", "every Sunday",
# "on May 5"): MONTH names a month and WKDAY a day of the week, beside their plain noun readings;
# the grammar makes them a time phrase with "last", "next", "this" or "every" before them, and a
# month with a day number a date (５月５日). Ago is "ago" after a length of time (一週間前に).
january    | MONTH |  | １月/n
february   | MONTH |  | ２月/n
march      | MONTH |  | ３月/n
april      | MONTH |  | ４月/n
may        | MONTH |  | ５月/n
june       | MONTH |  | ６月/n
july       | MONTH |  | ７月/n
august     | MONTH |  | ８月/n
september  | MONTH |  | ９月/n
october    | MONTH |  | １０月/n
november   | MONTH |  | １１月/n
december   | MONTH |  | １２月/n
monday     | WKDAY |  | 月曜日/n
tuesday    | WKDAY |  | 火曜日/n
wednesday  | WKDAY |  | 水曜日/n
thursday   | WKDAY |  | 木曜日/n
friday     | WKDAY |  | 金曜日/n
saturday   | WKDAY |  | 土曜日/n
sunday     | WKDAY |  | 日曜日/n
ago        | Ago   |  | 前に/adv
# Fixed phrases of frequency that stand as a time adverbial by themselves.
every now and then | Nnow |  | 時々/adv
now and then | Nnow |  | 時々/adv
now and again | Nnow |  | 時々/adv
every so often | Nnow |  | 時々/adv
from time to time | Nnow |  | 時々/adv
once in a while | Nnow |  | たまに/adv
every other week | Nnow |  | 一週間おきに/adv
every other month | Nnow |  | 一か月おきに/adv
every other year | Nnow |  | 一年おきに/adv

# Short answers and set phrases of dialogue that stand as a sentence word ("Exactly!", "Not at
# all.", "Here we are!", "Help yourself.", "Take your time."), beside the readings of their words.
exactly    | INTERJ |  | その通り/exp
not at all | INTERJ |  | どういたしまして/exp
here we are | INTERJ |  | さあ着いた/exp
here you are | INTERJ |  | はい、どうぞ/exp
same here  | INTERJ |  | 私も/exp
me neither | INTERJ |  | 私もそうではない/exp
no problem | INTERJ |  | 問題ない/exp
of course  | INTERJ |  | もちろん/exp
of course not | INTERJ |  | もちろん違う/exp
sure       | INTERJ |  | もちろん/exp
really     | INTERJ |  | 本当/exp
not yet    | INTERJ |  | まだ/exp
not really | INTERJ |  | それほどでもない/exp
excuse me  | INTERJ |  | すみません/exp
thank you very much | INTERJ |  | どうもありがとうございます/exp
thanks a lot | INTERJ |  | どうもありがとう/exp
thanks so much | INTERJ |  | どうもありがとう/exp
thanks very much | INTERJ |  | どうもありがとう/exp
thank you so much | INTERJ |  | どうもありがとうございます/exp
# Set phrases of manner after a verb ("came home safe and sound": 無事に帰った).
safe and sound | ADV | adv | 無事に/adv
all right  | INTERJ |  | 分かった/exp
good luck  | INTERJ |  | 頑張って/exp
# Luck as a thing one has ("He had good luck", "due to bad luck"): 幸運, 不運.
good luck  | N     | noun.mass | 幸運/n
bad luck   | N     | noun.mass | 不運/n
good fortune | N   | noun.mass | 幸運/n
never mind | INTERJ |  | 気にしないで/exp
no way     | INTERJ |  | とんでもない/exp
see you    | INTERJ |  | またね/exp
see you later | INTERJ |  | また後で/exp
see you soon | INTERJ |  | また近いうちに/exp
nice to meet you | INTERJ |  | はじめまして/exp
help yourself | INTERJ |  | ご自由にどうぞ/exp
watch your step | INTERJ |  | 足元に気をつけて/exp
that's too bad | INTERJ |  | それは残念だ/exp
too bad    | INTERJ |  | 残念だ/exp
i'm afraid so | INTERJ |  | 残念ながらそうだ/exp
i'm afraid not | INTERJ |  | 残念ながら違う/exp
take your time | INTERJ |  | ごゆっくり/exp
make yourself at home | INTERJ |  | くつろいでください/exp
what's wrong | INTERJ |  | どうしたの/exp
what's up  | INTERJ |  | どうしたの/exp
take care of yourself | INTERJ |  | 体に気をつけて/exp
i'll be right back | INTERJ |  | すぐ戻る/exp
i'm on my way | INTERJ |  | 今向かっている/exp
come on    | INTERJ |  | さあ/exp
is that so | INTERJ |  | そうですか/exp
what a pity | INTERJ |  | 残念だ/exp
what a shame | INTERJ |  | 残念だ/exp
sounds good | INTERJ |  | いいね/exp
sounds great | INTERJ |  | いいね/exp
how do you do | INTERJ |  | はじめまして/exp
with pleasure | INTERJ |  | 喜んで/exp
my pleasure | INTERJ |  | どういたしまして/exp
i'm sorry to hear that | INTERJ |  | それはお気の毒に/exp
that's very kind of you | INTERJ |  | ご親切にありがとう/exp
that's kind of you | INTERJ |  | ご親切にありがとう/exp
it's very kind of you | INTERJ |  | ご親切にありがとう/exp
it's kind of you | INTERJ |  | ご親切にありがとう/exp

# Clock times: a fraction of the hour before it ("half past seven": ７時半, "a quarter to six":
# ６時１５分前).
half past  | TIMEHRAttr |  | 半/n
a quarter past | TIMEHRAttr |  | １５分/n
quarter past | TIMEHRAttr |  | １５分/n
a quarter to | TIMEHRAttr |  | １５分前/n
quarter to | TIMEHRAttr |  | １５分前/n
# "what" before the noun phrase of an exclamation ("What a kind man he is!") or before "time".
what       | WHAT  |  | 何/pn
# "sorry" before the clause that says what for ("Sorry I'm late."): すみません after it.
sorry      | INTERJ2 |  | すみません/exp
# "past" as a preposition: minutes past the hour ("ten past five"), or going by a place.
past       | PREP  | past | を過ぎて/exp

# Emphatic reflexives after a verb phrase ("She cooked it herself", "Did you plan it yourself?"):
# the reflexive as the tag "self", by oneself, 自分で; the grammar puts it before the verb phrase.
myself     | self  |  | 自分で/adv
yourself   | self  |  | 自分で/adv
himself    | self  |  | 自分で/adv
herself    | self  |  | 自分で/adv
ourselves  | self  |  | 自分たちで/adv
yourselves | self  |  | 自分たちで/adv
themselves | self  |  | 自分たちで/adv
# "itself" after a noun phrase as an emphatic reflexive ("the library itself", "GLib itself"):
# the grammar keeps it after the noun, 自体 (図書館自体).
itself     | self  |  | 自体/n

# Free relatives with "whatever" ("Do whatever he tells you", "Take whatever you like"): the tag
# WHATSOEVER, whose clause the grammar makes a noun phrase (彼があなたに言うことを何でも).
whatever   | WHATSOEVER |  | 何でも/pn

# "too ... to", "... enough to": "for" before the subject of a to-infinitive ("too heavy for me to
# carry", "warm enough for us to swim"), FORCOMP; the subject takes が (私が運ぶには).
for        | FORCOMP |  | が/prt

# "far from" before an adjective, of degree ("far from perfect"): not at all, 決して with the
# adjective negated (決して完璧ではない). Of place it stays "far" and "from" (ここから遠い).
far from   | FARFROM1 |  | 決して/adv

# Verbs of naming with an object and the name given it, VT05: "what we call ..." (いわゆる), "call
# him Tom" and "is called Tom" (彼をトムと呼ぶ, トムと呼ばれる).
call       | VT05  | verb | 呼ぶ/v5b
# "name" with an object and the name given it ("They named the dog Max": 犬をマックスと名付けた).
name       | VT05  | verb | 名付ける/v1

# "better off" (comparison): in a better way of living, 裕福 (以前より裕福だ).
better off | ADJ   | adj.cmp | 裕福/adj-na

# Conjunctions of the shape "as ... as" (equatives): "as soon as" (とすぐに, after the clause),
# "as long as" (限り, after the clause).
as soon as | CONJ  |  | とすぐに/exp
as long as | CONJ  |  | 限り/exp
# "by the time" before a clause: what the main clause tells holds at that time, 時には after the
# clause in its own tense (私たちが着いた時には).
by the time | CONJ |  | 時には/exp

# "by oneself" (emphatic reflexives): alone, 一人で, as the tag of an emphatic reflexive ("She
# lives by herself": 彼女は一人で住む).
by myself  | self  |  | 一人で/adv
by yourself | self |  | 一人で/adv
by himself | self  |  | 一人で/adv
by herself | self  |  | 一人で/adv
by ourselves | self |  | 自分たちだけで/adv
by yourselves | self |  | 自分たちだけで/adv
by themselves | self |  | 自分たちだけで/adv

# Degree words before a comparative ("much bigger", "far taller", "a little older", "even
# better"): DEGREEADV, which only the grammar's rule of a comparative takes (ずっと大きい).
much       | DEGREEADV |  | ずっと/adv
far        | DEGREEADV |  | はるかに/adv
a little   | DEGREEADV |  | 少し/adv
a bit      | DEGREEADV |  | 少し/adv
a lot      | DEGREEADV |  | ずっと/adv
even       | DEGREEADV |  | さらに/adv
still      | DEGREEADV |  | さらに/adv

# Requests and suggestions (imperatives): "go" and "come" before a base verb phrase ("Go see a
# doctor", "Come eat") have readings of their own that the going-to-do rule takes (食べに来て);
# "come on" urges the hearer on (さあ); "let me see" set off by a comma gains time to think (ええと).
go         | VI01go   | verb | 行く/v5k-s
come       | VI03come | verb | 来る/vk
come on    | INTERJ   |  | さあ/int
let me see | INTERJ   |  | ええと/int
# Verbs that requests often use with an object the dictionary's readings lack ("Move your car").
move       | VT01     | verb | 動かす/v5s; 移す/v5s
# Particle verbs that requests often use ("Never give up", "Watch out!", "Hand in your homework",
# "Get in the car", "Send for the doctor", "Call off the meeting", "Carry on", "Call up your
# mother"),
# with their everyday senses first.
give up    | VI03     | verb, up | 諦める/v1
watch out  | VI03     | verb, out | 気をつける/v1
cheer up   | VI03     | verb, up | 元気を出す/v5s
hand in    | VT07     | verb, in | 提出する/vs-i
get in     | VT07     | verb, in | 乗る/v5r
send for   | VT07     | verb, for | 呼ぶ/v5b; 呼びにやる/v5r
call off   | VT07     | verb, off | 中止する/vs-i; 取りやめる/v1
carry on   | VI03     | verb, on | 続ける/v1
call up    | VT07     | verb, up | 電話する/vs-i
# "how come" asks why, before a clause in statement order ("How come you are late?": どうして).
how come   | WHY      |  | どうして/adv

# "possible" as the noun that ends "as ... as possible" (できるだけ): a mass noun, so that it stands
# alone as a noun phrase at the cost of any bare noun that is not a singular count noun.
possible   | N     | noun.mass | 可能/n

# Counters and measures: a measure word with its "of" ("a cup of tea", "two glasses of water", "a
# piece of cake") is the counter of the number before it (一杯の, 二杯の, 一切れの); a piece of
# anything else is 一つ. The words alone keep their noun readings. Age: "ten years old" is １０歳.
# "all" before a stretch of time is the whole of it.
cup of     | MEASUREUNIT |  | 杯の/n
cups of    | MEASUREUNIT |  | 杯の/n
glass of   | MEASUREUNIT |  | 杯の/n
glasses of | MEASUREUNIT |  | 杯の/n
bowl of    | MEASUREUNIT |  | 杯の/n
bowls of   | MEASUREUNIT |  | 杯の/n
spoonful of | MEASUREUNIT |  | 杯の/n
piece of   | MEASUREUNIT |  | つの/n
pieces of  | MEASUREUNIT |  | つの/n
slice of   | MEASUREUNIT |  | 切れの/n
slices of  | MEASUREUNIT |  | 切れの/n
sheet of   | MEASUREUNIT |  | 枚の/n
sheets of  | MEASUREUNIT |  | 枚の/n
bottle of  | MEASUREUNIT |  | 本の/n
bottles of | MEASUREUNIT |  | 本の/n
pair of    | MEASUREUNIT |  | 組の/n
pairs of   | MEASUREUNIT |  | 組の/n
years old  | AGEold |  | 歳/n
year old   | AGEold |  | 歳/n
# Round numbers of things: "hundreds of people" (何百もの人々), "a dozen eggs" (一ダースの卵),
# "a couple of days" (二、三の日).
hundreds of | DET  | P | 何百もの/adj-pn
thousands of | DET | P | 何千もの/adj-pn
dozens of  | DET   | P | 何十もの/adj-pn
millions of | DET  | P | 何百万もの/adj-pn
billions of | DET  | P | 何十億もの/adj-pn
a dozen    | DET   | P | 一ダースの/adj-pn
a couple of | DET  | P | 二、三の/adj-pn
# The round numbers as plural nouns, many of them ("hundreds and thousands": 何百と何千), and the
# tens of a person's age ("in her thirties": ３０代).
hundreds   | N     | noun.plural | 何百/n
thousands  | N     | noun.plural | 何千/n
millions   | N     | noun.plural | 何百万/n
billions   | N     | noun.plural | 何十億/n
trillions  | N     | noun.plural | 何兆/n
twenties   | N     | noun.plural | ２０代/n
thirties   | N     | noun.plural | ３０代/n
forties    | N     | noun.plural | ４０代/n
fifties    | N     | noun.plural | ５０代/n
sixties    | N     | noun.plural | ６０代/n
seventies  | N     | noun.plural | ７０代/n
eighties   | N     | noun.plural | ８０代/n
nineties   | N     | noun.plural | ９０代/n
# Number words the list above lacks, so that they count as the others do (８０歳, １５人).
thirteen   | NUMBER | P | 十三/num
fourteen   | NUMBER | P | 十四/num
fifteen    | NUMBER | P | 十五/num
sixteen    | NUMBER | P | 十六/num
seventeen  | NUMBER | P | 十七/num
eighteen   | NUMBER | P | 十八/num
nineteen   | NUMBER | P | 十九/num
sixty      | NUMBER | P | 六十/num
seventy    | NUMBER | P | 七十/num
eighty     | NUMBER | P | 八十/num
ninety     | NUMBER | P | 九十/num
# "at the age of" before a number is the age at which (１０歳で).
at the age of | AGED |  | 歳で/prt
# Seconds counted are a unit of time (１０秒), not the ordinal.
seconds    | N_night |  | 秒/n
# Halves of a unit of time are lengths of time by themselves ("waited half an hour": ３０分待った).
half an hour | Nnow |  | ３０分/n
an hour and a half | Nnow |  | 一時間半/n
half a day | Nnow  |  | 半日/n
half a year | Nnow |  | 半年/n
# "a long time" is a length of time (長い間), "a long time ago" long before now (ずっと前に).
a long time | Nnow |  | 長い間/n
a long time ago | Nnow |  | ずっと前に/adv
# "one of these days" is a time in the near future (近いうちに), not one of some days.
one of these days | Nnow |  | 近いうちに/adv
# "some more" before a noun is a little more of it (もう少しの水).
some more  | DET   | C | もう少しの/adj-pn
all year   | Nnow  |  | 一年中/n
all week   | Nnow  |  | 一週間ずっと/n
all summer | Nnow  |  | 夏中/n
all winter | Nnow  |  | 冬中/n
all afternoon | Nnow |  | 午後ずっと/n
all evening | Nnow |  | 晩ずっと/n

# Quotation marks around a quoted sentence: the opening and the closing mark (「 」), as the text
# layer names them.
zxjOPENQ   | QUOTES |  | 「/exp
zxjCLOSEQ  | QUOTES |  | 」/exp
# The final mark of a quoted sentence, which the text layer moves out of the quotation marks
# and writes twice: inside them (the quotation's own mark) and after them (the sentence's).
zxjPRDor0     | PRD    |  | 。/exp
zxjQMARKor0   | QMARK  |  | ？/exp
zxjEXMRKor0   | EXMRK  |  | ！/exp
zxjQMARKorPRD | PRD    |  | 。/exp
zxjEXMRKorPRD | PRD    |  | 。/exp
# The end of a line that has no final mark (a heading, a title, a label): it ends the phrase
# as a period would and writes nothing.
zxjCR      | CRPERIOD |  | zxjCR/exp

# Set phrases of everyday English used as adverbs: each says one thing that its words do not
# ("at least" is a lower bound, not せめて's plea; "at once" is without delay).
at least   | ADV   | adv | 少なくとも/adv
at most    | ADV   | adv | せいぜい/adv
# The same and other bounds before a number, inside the noun phrase it counts ("has at least
# three cars": 少なくとも３台の車を持っている, "almost ten years" ほぼ１０年), as "about" is.
at least   | ABOUT |  | 少なくとも/pref
at most    | ABOUT |  | せいぜい/pref
almost     | ABOUT |  | ほぼ/pref
nearly     | ABOUT |  | ほぼ/pref
around     | ABOUT |  | 約/pref
# "over" and "under" as the bounds after a number and its noun ("over 300 people": ３００人以上,
# "under ten minutes": １０分未満).
over       | OVER  |  | 以上/n
under      | UNDER |  | 未満/n
at once    | ADV   | adv | すぐに/adv
for the first time | ADV | adv | 初めて/adv
# "the first time" after "this is" and before a clause: the clause is what is done for the first
# time (雪を見たのはこれが初めてだ).
the first time | FIRST |  | 初めて/n
sooner or later | ADV | adv | 遅かれ早かれ/adv
from now on | ADV  | adv | これから/adv
needless to say | ADV | adv | 言うまでもなく/adv
in a hurry | ADV   | adv | 急いで/adv
all of a sudden | ADV | adv | 突然/adv
more or less | ADV | adv | 多かれ少なかれ/adv
in the future | ADV | adv | 将来/adv
in the course of time | ADV | adv | やがて/adv
in the least | ADV  | adv | 少しも/adv
after all  | ADV   | adv | 結局/adv
as far as i know | ADV | adv | 私の知る限り/adv
it goes without saying that | ADV | adv | 言うまでもなく/adv
at last    | ADV   | adv | ついに/adv
all the time | ADV | adv | いつも/adv
at all times | ADV | adv | 常に/adv
at any time | ADV | adv | いつでも/adv
in a way   | ADV   | adv | ある意味で/adv
for good   | ADV   | adv | 永久に/adv
at any rate | ADV  | adv | とにかく/adv
to tell the truth | ADV | adv | 実を言うと/adv
to be honest | ADV | adv | 正直に言うと/adv
to be frank | ADV | adv | 率直に言えば/adv
to speak frankly | ADV | adv | 率直に言えば/adv
strange to say | ADV | adv | 不思議なことに/adv
so to speak | ADV | adv | いわば/adv
to begin with | ADV | adv | まず第一に/adv
to make matters worse | ADV | adv | さらに悪いことに/adv
in the long run | ADV | adv | 長い目で見れば/adv

# Particle verbs whose particle changes the sense: one comes across a friend by chance (出会う,
# taking に), runs into a wall (ぶつかる, taking に), looks into a matter (調べる).
come across | VT07 | verb, across | 出会う/v5u; 見つける/v1
run into   | VT07  | verb, into | ぶつかる/v5r; 出会う/v5u
look into  | VT07  | verb, into | 調べる/v1
# A dash, as the text layer names it: written as it came, between what it sets apart.
zxjDASH    | DASH  |  | —/exp
# An ellipsis, as the text layer names a run of periods: a sentence that trails off or pauses (…).
zxjDOTDOT  | THREEDOTS |  | …/exp
# The end of a list left open ("apples, pears, and so on"): など after its items.
and so on  | ETC   |  | など/prt
and so forth | ETC |  | など/prt
# A bound after a version or a number ("version 2 or later", "98 or higher"): 以降 or 以上 after
# it, as など ends a list (バージョン２以降, ９８以上).
or later   | ETC   |  | 以降/n
or newer   | ETC   |  | 以降/n
or higher  | ETC   |  | 以上/n
or above   | ETC   |  | 以上/n
# Verbs of crying out and of answering take a quotation as "say" does ("He shouted \"Stop!\"": 彼は
# 「止まって！」と叫んだ; "She replied \"Yes.\"": 彼女は「はい」と答えた).
shout      | VT16  | verb | 叫ぶ/v5b
cry        | VT16  | verb | 叫ぶ/v5b
scream     | VT16  | verb | 叫ぶ/v5b
yell       | VT16  | verb | 叫ぶ/v5b
whisper    | VT16  | verb | ささやく/v5k
exclaim    | VT16  | verb | 叫ぶ/v5b
reply      | VT16  | verb | 答える/v1
answer     | VT16  | verb | 答える/v1

# Frequent words of WordNet's tagged text that no edict gloss translates directly, with their
# Japanese checked here. Verbs:
illustrate | VT01  | verb | 説明する/vs-i; 図解する/vs-i
constitute | VT01  | verb | 構成する/vs-i
denote     | VT01  | verb | 示す/v5s
enact      | VT01  | verb | 制定する/vs-i
uphold     | VT01  | verb | 支持する/vs-i
necessitate | VT01 | verb | 必要とする/vs-i
minimize   | VT01  | verb | 最小限にする/vs-i
affirm     | VT01  | verb | 断言する/vs-i
entail     | VT01  | verb | 伴う/v5u
certify    | VT01  | verb | 証明する/vs-i
rebut      | VT01  | verb | 反論する/vs-i
profess    | VT01  | verb | 公言する/vs-i
impair     | VT01  | verb | 損なう/v5u
advertise  | VT01  | verb | 宣伝する/vs-i
reassure   | VT01  | verb | 安心させる/v1
reaffirm   | VT01  | verb | 再確認する/vs-i
prosecute  | VT01  | verb | 起訴する/vs-i
magnify    | VT01  | verb | 拡大する/vs-i
deprive    | VT01  | verb | 奪う/v5u
reiterate  | VT01  | verb | 繰り返す/v5s
ratify     | VT01  | verb | 批准する/vs-i
publicize  | VT01  | verb | 公表する/vs-i
nourish    | VT01  | verb | 養う/v5u
trudge     | VI01  | verb | とぼとぼ歩く/v5k
reappear   | VI01  | verb | 再び現れる/v1
rejoice    | VI01  | verb | 喜ぶ/v5b
ensue      | VI01  | verb | 続いて起こる/v5r
dine       | VI01  | verb | 食事する/vs-i
wobble     | VI01  | verb | ぐらつく/v5k
# "found" (to establish) in its forms only: the plain "found" is the past of "find".
founded    | VT01  | verb.pastppl | 設立する/vs-i
# Adjectives:
vocational | ADJ   | adj | 職業/adj-no
suburban   | ADJ   | adj | 郊外/adj-no
part-time  | ADJ   | adj | パートタイム/adj-no
full-time  | ADJ   | adj | フルタイム/adj-no
middle-class | ADJ | adj | 中流/adj-no
theological | ADJ  | adj | 神学的/adj-na
respiratory | ADJ  | adj | 呼吸器/adj-no
medieval   | ADJ   | adj | 中世/adj-no
infectious | ADJ   | adj | 伝染性/adj-no
electoral  | ADJ   | adj | 選挙/adj-no
protective | ADJ   | adj | 保護的/adj-na
therapeutic | ADJ  | adj | 治療/adj-no
technological | ADJ | adj | 技術的/adj-na
presidential | ADJ | adj | 大統領/adj-no
planetary  | ADJ   | adj | 惑星/adj-no
naval      | ADJ   | adj | 海軍/adj-no
legislative | ADJ  | adj | 立法/adj-no
biblical   | ADJ   | adj | 聖書/adj-no
underlying | ADJ   | adj | 根本的/adj-na
sensory    | ADJ   | adj | 感覚/adj-no
photographic | ADJ | adj | 写真/adj-no
cosmic     | ADJ   | adj | 宇宙/adj-no
compulsive | ADJ   | adj | 強迫的/adj-na
anatomical | ADJ   | adj | 解剖学的/adj-na
measurable | ADJ   | adj | 測定可能/adj-na
skeptical  | ADJ   | adj | 懐疑的/adj-na
poignant   | ADJ   | adj | 痛切/adj-na
colloquial | ADJ   | adj | 口語的/adj-na
# Adverbs and nouns:
partly     | ADV   | adv | 部分的に/adv
afterward  | ADV   | adv | その後/adv
afterwards | ADV   | adv | その後/adv
thereafter | ADV   | adv | その後/adv
aloud      | ADV   | adv | 声を出して/adv
upward     | ADV   | adv | 上へ/adv
thyroid    | N     | noun | 甲状腺/n
footstep   | N     | noun | 足音/n
experimentation | N | noun.mass | 実験/n
boyhood    | N     | noun | 少年時代/n
furnishings | N    | noun.plural | 家具/n
microorganism | N  | noun | 微生物/n

# "way" before a clause that says how someone does something ("the way he talks", "the way you
# cook rice"): the clause before やり方, as a relative clause before its noun.
way        | Nway  |  | やり方/n
# "such" before "a" and a noun phrase that a clause of result follows ("such a hot day that ..."):
# the degree, とても before an adjective and そんな before a noun alone.
such       | SUCH  |  | そんな/adj-pn

# Participles that open a sentence as set phrases: "speaking of" and "talking of" bring up a topic
# (音楽と言えば), "judging from" gives the grounds of a guess (彼の顔から判断すると), and an adverb
# with "speaking" says how a thing is put (一般的に言えば).
speaking of | PREP6 | speaking of | と言えば/exp
talking of | PREP6 | talking of | と言えば/exp
judging from | PREP6 | judging from | から判断すると/exp
judging by | PREP6 | judging by | から判断すると/exp
generally speaking | ADV | adv | 一般的に言えば/adv
frankly speaking | ADV | adv | 率直に言えば/adv
strictly speaking | ADV | adv | 厳密に言えば/adv
roughly speaking | ADV | adv | 大ざっぱに言えば/adv
# "ring" as a verb: a bell or a telephone sounds (鳴る), one sounds it (鳴らす); its forms ("rang",
# "rung") come from WordNet's exception list.
ring       | VT01  | verb | 鳴らす/v5s
ring       | VI01  | verb | 鳴る/v5r
# "turn" with an object: a thing turned round (回す: "turn the key"), a page turned over (the
# transfer rules give めくる); without one it keeps 曲がる / 回る, before an adjective なる (VI08).
turn       | VT01  | verb | 回す/v5s

# Set phrases of everyday English made with a light verb: each one verb in Japanese, with its
# object or particle inside ("take a deep breath": 深呼吸する, "make friends": 友達になる), so that
# the light verb does not take its own sense (取る, 作る). Their forms come from the first word's.
take a deep breath | VI01 | verb | 深呼吸する/vs-i
take a breath | VI01 | verb | 息を吸う/v5u
have a good time | VI01 | verb | 楽しむ/v5m
have a great time | VI01 | verb | 楽しむ/v5m
have a nice time | VI01 | verb | 楽しむ/v5m
have fun   | VI01  | verb | 楽しむ/v5m
make friends | VI01 | verb | 友達になる/v5r
make money | VI01  | verb | お金を稼ぐ/v5g
make a phone call | VI01 | verb | 電話をかける/v1
catch a cold | VI01 | verb | 風邪を引く/v5k
have a cough | VI01 | verb | 咳が出る/v1
have a runny nose | VI01 | verb | 鼻水が出る/v1
make a living | VI01 | verb | 生計を立てる/v1
make a noise | VI01 | verb | 音を立てる/v1
take a look | VI01 | verb | 見てみる/v1
get lost   | VI01  | verb | 道に迷う/v5u
lose weight | VI01 | verb | 痩せる/v1
gain weight | VI01 | verb | 太る/v5r
put on weight | VI01 | verb | 太る/v5r
take it easy | VI01 | verb | 気楽にする/vs-i
make up my mind | VI01 | verb | 決心する/vs-i
make up your mind | VI01 | verb | 決心する/vs-i
make up his mind | VI01 | verb | 決心する/vs-i
make up her mind | VI01 | verb | 決心する/vs-i
make up our minds | VI01 | verb | 決心する/vs-i
make up their minds | VI01 | verb | 決心する/vs-i
# Making up one's mind to do something is deciding on it: the deed with ことに (行くことに決めた).
make up my mind | VT28 | verb | 決める/v1
make up your mind | VT28 | verb | 決める/v1
make up his mind | VT28 | verb | 決める/v1
make up her mind | VT28 | verb | 決める/v1
make up our minds | VT28 | verb | 決める/v1
make up their minds | VT28 | verb | 決める/v1
change my mind | VI01 | verb | 気が変わる/v5r
change your mind | VI01 | verb | 気が変わる/v5r
change his mind | VI01 | verb | 気が変わる/v5r
change her mind | VI01 | verb | 気が変わる/v5r
do my best | VI01 | verb | 最善を尽くす/v5s
do your best | VI01 | verb | 最善を尽くす/v5s
do his best | VI01 | verb | 最善を尽くす/v5s
do her best | VI01 | verb | 最善を尽くす/v5s
do our best | VI01 | verb | 最善を尽くす/v5s
do their best | VI01 | verb | 最善を尽くす/v5s
# The same with a preposition before their object (VT13): the object takes the particle of the
# Japanese verb ("take care of the baby": 赤ちゃんの世話をする is said 赤ちゃんを世話する).
take care of | VT13 | verb, of | 世話をする/vs-i
take part in | VT13 | verb, in | 参加する/vs-i
pay attention to | VT13 | verb, to | 注意する/vs-i
make fun of | VT13 | verb, of | からかう/v5u
keep in touch with | VT13 | verb, with | 連絡を取る/v5r
get rid of | VT13  | verb, of | 処分する/vs-i
# Catching or losing sight of something is seeing it at last or no longer (鹿を見つけた, 船を見失
# った), not a view (光景) caught or lost.
catch sight of | VT13 | verb, of | 見つける/v1
lose sight of | VT13 | verb, of | 見失う/v5u
# Making the most of something is using it to the full (機会を最大限に活用する).
make the most of | VT13 | verb, of | 最大限に活用する/vs-i
# "It's up to you": the choice is the hearer's (あなた次第), an adjective of the copula. Other
# persons are left out: "up to her" is as often the particle and preposition of "look up to her".
up to you  | ADJ   | adj | あなた次第/adj-na
# Set phrases used as adverbs, beside the words' own readings.
on foot    | ADV   | adv | 歩いて/adv
by mistake | ADV   | adv | 間違って/adv
right now  | ADV   | adv | 今すぐ/adv
right away | ADV   | adv | すぐに/adv
in time    | ADV   | adv | 間に合って/adv
# Out of sight is no longer seen (船は見えなかった).
out of sight | ADJ  | adj | 見えない/adj-i
# Plain verbs whose core lines above are only frames: their everyday sense before WordNet's.
dislike    | VT01  | verb | 嫌う/v5u
switch     | VT01  | verb | 切り替える/v1; 交換する/vs-i
force      | VT01  | verb | 強制する/vs-i; 押し開ける/v1

# Frequent words of WordNet's tagged text that had no entry at all (no edict gloss translates
# them directly), with their Japanese checked here (an adjective that is no adjectival noun or
# past form mostly stands before its noun). Verbs:
render     | VT01  | verb | 与える/v1; 表現する/vs-i
enlist     | VI01  | verb | 入隊する/vs-i
enlist     | VT01  | verb | 募る/v5r
pertain    | VI01  | verb | 関係する/vs-i
perpetuate | VT01  | verb | 永続させる/v1
underlie   | VT01  | verb | 根底にある/v5r-i
specialize | VI01  | verb | 専門にする/vs-i
preside    | VI01  | verb | 司会する/vs-i
populate   | VT01  | verb | 住む/v5m
holler     | VI01  | verb | 叫ぶ/v5b
disapprove | VI01  | verb | 反対する/vs-i
beset      | VT01  | verb | 悩ます/v5s
behold     | VT01  | verb | 見る/v1
subsidize  | VT01  | verb | 助成する/vs-i
relegate   | VT01  | verb | 格下げする/vs-i
plod       | VI01  | verb | とぼとぼ歩く/v5k
motivate   | VT01  | verb | 動機付ける/v1
instal     | VT01  | verb | 設置する/vs-i
illumine   | VT01  | verb | 照らす/v5s
dilate     | VI01  | verb | 広がる/v5r
destine    | VT01  | verb | 運命づける/v1
crackle    | VI01  | verb | パチパチ鳴る/v5r
clothe     | VT01  | verb | 服を着せる/v1
simulate   | VT01  | verb | 模擬する/vs-i
rid        | VT01  | verb | 取り除く/v5k
officiate  | VI01  | verb | 司式する/vs-i
hurtle     | VI01  | verb | 突進する/vs-i
glorify    | VT01  | verb | 賛美する/vs-i
epitomize  | VT01  | verb | 典型となる/v5r
construe   | VT01  | verb | 解釈する/vs-i
commemorate | VT01 | verb | 記念する/vs-i
cluck      | VI01  | verb | コッコッと鳴く/v5k
amaze      | VT01  | verb | 驚かせる/v1
allege     | VT01  | verb | 主張する/vs-i
activate   | VT01  | verb | 起動する/vs-i
yelp       | VI01  | verb | キャンキャン鳴く/v5k
wag        | VT01  | verb | 振る/v5r
visualize  | VT01  | verb | 思い描く/v5k
validate   | VT01  | verb | 検証する/vs-i
tabulate   | VT01  | verb | 表にする/vs-i
suffocate  | VI01  | verb | 窒息する/vs-i
situate    | VT01  | verb | 位置させる/v1
sidle      | VI01  | verb | 横歩きする/vs-i
reunite    | VI01  | verb | 再会する/vs-i
repudiate  | VT01  | verb | 拒否する/vs-i
recreate   | VT01  | verb | 再現する/vs-i
presuppose | VT01  | verb | 前提とする/vs-i
polarize   | VT01  | verb | 二極化する/vs-i
personify  | VT01  | verb | 擬人化する/vs-i
overreach  | VT01  | verb | 行き過ぎる/v1
ordain     | VT01  | verb | 任命する/vs-i
insulate   | VT01  | verb | 断熱する/vs-i
gesticulate | VI01 | verb | 身振りをする/vs-i
endow      | VT01  | verb | 授ける/v1
encompass  | VT01  | verb | 包含する/vs-i
decry      | VT01  | verb | 非難する/vs-i
crystallize | VI01 | verb | 結晶する/vs-i
counteract | VT01  | verb | 打ち消す/v5s
corroborate | VT01 | verb | 裏付ける/v1
consign    | VT01  | verb | 委ねる/v1
chortle    | VI01  | verb | 笑う/v5u
calibrate  | VT01  | verb | 較正する/vs-i
bethink    | VT01  | verb | 思い出す/v5s
ascribe    | VT01  | verb | 帰する/vs-i
adjourn    | VT01  | verb | 延期する/vs-i
accost     | VT01  | verb | 声をかける/v1
accentuate | VT01  | verb | 強調する/vs-i
baptize    | VT01  | verb | 洗礼を施す/v5s
# Adjectives:
pursuant   | ADJ   | adj | 従った/exp
nineteenth | ADJ   | adj | 十九番目の/adj-pn
twentieth  | ADJ   | adj | 二十番目の/adj-pn
fifteenth  | ADJ   | adj | 十五番目の/adj-pn
skeletal   | ADJ   | adj | 骨格/adj-no
lighted    | ADJ   | adj | 火のついた/adj-pn
armed      | ADJ   | adj | 武装/adj-no
underway   | ADJ   | adj | 進行中/adj-no
gaunt      | ADJ   | adj | やつれた/adj-pn
distal     | ADJ   | adj | 末端/adj-no
unmolested | ADJ   | adj | 無事/adj-na
ultrasonic | ADJ   | adj | 超音波/adj-no
prospective | ADJ  | adj | 将来の/adj-pn
marginal   | ADJ   | adj | わずか/adj-na
lunar      | ADJ   | adj | 月/adj-no
alveolar   | ADJ   | adj | 歯茎/adj-no
tonal      | ADJ   | adj | 音調/adj-no
congregational | ADJ | adj | 会衆/adj-no
conceivable | ADJ  | adj | 想像可能/adj-na
spectral   | ADJ   | adj | 幽霊のような/adj-pn
lesser     | ADJ   | adj | 小さい方の/adj-pn
elemental  | ADJ   | adj | 根本的/adj-na
dimensional | ADJ  | adj | 次元/adj-no
cortical   | ADJ   | adj | 皮質/adj-no
breathless | ADJ   | adj | 息を切らした/adj-pn
arterial   | ADJ   | adj | 動脈/adj-no
analogous  | ADJ   | adj | 類似/adj-no
wakeful    | ADJ   | adj | 目が冴えた/adj-pn
taut       | ADJ   | adj | ぴんと張った/adj-pn
simulated  | ADJ   | adj | 模擬/adj-no
resultant  | ADJ   | adj | 結果として生じる/adj-pn
reproducible | ADJ | adj | 再現可能/adj-na
pulmonary  | ADJ   | adj | 肺/adj-no
neurotic   | ADJ   | adj | 神経症/adj-no
mountainous | ADJ  | adj | 山がち/adj-na
monastic   | ADJ   | adj | 修道院/adj-no
jaded      | ADJ   | adj | 疲れ切った/adj-pn
intelligible | ADJ | adj | 理解可能/adj-na
expressive | ADJ   | adj | 表現豊か/adj-na
engrossed  | ADJ   | adj | 夢中/adj-na
dazed      | ADJ   | adj | ぼうっとした/adj-pn
causal     | ADJ   | adj | 因果的/adj-na
workable   | ADJ   | adj | 実行可能/adj-na
wiry       | ADJ   | adj | 筋張った/adj-pn
unsuccessful | ADJ | adj | 不成功/adj-no
sweaty     | ADJ   | adj | 汗まみれ/adj-no
stricken   | ADJ   | adj | 打ちひしがれた/adj-pn
statutory  | ADJ   | adj | 法定/adj-no
somatic    | ADJ   | adj | 身体的/adj-na
solar      | ADJ   | adj | 太陽/adj-no
reputable  | ADJ   | adj | 評判の良い/adj-pn
privileged | ADJ   | adj | 特権的/adj-na
patriotic  | ADJ   | adj | 愛国的/adj-na
ornery     | ADJ   | adj | 意地悪/adj-na
olympic    | ADJ   | adj | オリンピック/adj-no
occupational | ADJ | adj | 職業/adj-no
marketable | ADJ   | adj | 市場性のある/adj-pn
midwestern | ADJ   | adj | 中西部/adj-no
impotent   | ADJ   | adj | 無力/adj-na
grimy      | ADJ   | adj | 汚れた/adj-pn
gymnastic  | ADJ   | adj | 体操/adj-no
fringed    | ADJ   | adj | 房のついた/adj-pn
foamy      | ADJ   | adj | 泡立った/adj-pn
divisive   | ADJ   | adj | 対立を生む/adj-pn
distinguishable | ADJ | adj | 区別可能/adj-na
discernible | ADJ  | adj | 識別可能/adj-na
dietary    | ADJ   | adj | 食事/adj-no
contractual | ADJ  | adj | 契約上/adj-no
consequent | ADJ   | adj | 結果として起こる/adj-pn
clerical   | ADJ   | adj | 事務/adj-no
clad       | ADJ   | adj | 身を包んだ/adj-pn
appreciable | ADJ  | adj | かなり/adj-na
apostolic  | ADJ   | adj | 使徒/adj-no
alleged    | ADJ   | adj | 疑いのある/adj-pn
airy       | ADJ   | adj | 風通しの良い/adj-pn
# Adverbs:
regardless | ADV   | adv | それでも/adv
thereof    | ADV   | adv | その/adv
thither    | ADV   | adv | あちらへ/adv
hither     | ADV   | adv | こちらへ/adv
thereto    | ADV   | adv | それに/adv
overboard  | ADV   | adv | 船外に/adv
aboard     | ADV   | adv | 乗って/adv
therefrom  | ADV   | adv | そこから/adv
supposedly | ADV   | adv | 恐らく/adv
heretofore | ADV   | adv | これまで/adv
drunkenly  | ADV   | adv | 酔って/adv
afar       | ADV   | adv | 遠くに/adv
rearward   | ADV   | adv | 後方へ/adv
# Nouns:
effluent   | N     | noun.mass | 廃水/n
subsection | N     | noun | 小区分/n
redcoat    | N     | noun | 英国兵/n
transducer | N     | noun | 変換器/n
musketry   | N     | noun.mass | 小銃射撃/n
accordance | N     | noun.mass | 一致/n
marksman   | N     | noun | 射撃の名手/n
pegboard   | N     | noun | 掲示板/n
sixties    | N     | noun.plural | 六十年代/n
twenties   | N     | noun.plural | 二十年代/n
multiplicity | N   | noun.mass | 多様性/n
lobe       | N     | noun | 葉/n
highroad   | N     | noun | 大通り/n
behalf     | N     | noun.mass | 代わり/n
uptake     | N     | noun.mass | 摂取/n
teamster   | N     | noun | トラック運転手/n
procreation | N    | noun.mass | 生殖/n
gymnast    | N     | noun | 体操選手/n
divan      | N     | noun | 長椅子/n
altercation | N    | noun | 口論/n
tenement   | N     | noun | 安アパート/n
rifleman   | N     | noun | 射撃手/n
misgiving  | N     | noun | 不安/n
imagery    | N     | noun.mass | 比喩的表現/n
gaiety     | N     | noun.mass | 陽気/n
haversack  | N     | noun | 雑嚢/n
assemblage | N     | noun | 集まり/n
brigadier  | N     | noun | 准将/n
imprecation | N    | noun | 呪い/n
quackery   | N     | noun.mass | いかさま療法/n
pushup     | N     | noun | 腕立て伏せ/n
mucosa     | N     | noun | 粘膜/n
bronchus   | N     | noun | 気管支/n
glycerine  | N     | noun.mass | グリセリン/n
# More of them, less frequent. Verbs:
unscrew    | VT01  | verb | ねじを外す/v5s
televise   | VT01  | verb | 放送する/vs-i
synthesize | VT01  | verb | 合成する/vs-i
smuggle    | VT01  | verb | 密輸する/vs-i
sicken     | VT01  | verb | うんざりさせる/v1
revert     | VI01  | verb | 戻る/v5r
revamp     | VT01  | verb | 改良する/vs-i
reopen     | VT01  | verb | 再開する/vs-i
remodel    | VT01  | verb | 改装する/vs-i
relent     | VI01  | verb | 折れる/v1
refuel     | VI01  | verb | 給油する/vs-i
reelect    | VT01  | verb | 再選する/vs-i
reek       | VI01  | verb | 悪臭を放つ/v5t
reassemble | VT01  | verb | 組み立て直す/v5s
obliterate | VT01  | verb | 消し去る/v5r
nag        | VT01  | verb | 小言を言う/v5u
maximize   | VT01  | verb | 最大にする/vs-i
infuriate  | VT01  | verb | 激怒させる/v1
inaugurate | VT01  | verb | 開始する/vs-i
improvise  | VT01  | verb | 即興で作る/v5r
impede     | VT01  | verb | 妨げる/v1
hypothesize | VT01 | verb | 仮定する/vs-i
expound    | VT01  | verb | 詳しく説明する/vs-i
dramatize  | VT01  | verb | 劇化する/vs-i
dispense   | VT01  | verb | 分配する/vs-i
detonate   | VI01  | verb | 爆発する/vs-i
crucify    | VT01  | verb | 十字架にかける/v1
capitalize | VT01  | verb | 大文字で書く/v5k
acquiesce  | VI01  | verb | 黙って従う/v5u
abet       | VT01  | verb | けしかける/v1
squawk     | VI01  | verb | ギャーギャー鳴く/v5k
whoop      | VI01  | verb | 歓声を上げる/v1
trundle    | VI01  | verb | ごろごろ転がる/v5r
transmute  | VT01  | verb | 変える/v1
suffuse    | VT01  | verb | 覆う/v5u
endear     | VT01  | verb | 慕わせる/v1
exalt      | VT01  | verb | 称える/v1
forego     | VT01  | verb | 見送る/v5r
inure      | VT01  | verb | 慣れさせる/v1
induct     | VT01  | verb | 就任させる/v1
impute     | VT01  | verb | 帰する/vs-i
# Adjectives:
wavy       | ADJ   | adj | 波状/adj-no
unorthodox | ADJ   | adj | 型破り/adj-na
unaided    | ADJ   | adj | 独力/adj-no
twofold    | ADJ   | adj | 二重/adj-no
seventeenth | ADJ  | adj | 十七番目の/adj-pn
semantic   | ADJ   | adj | 意味的/adj-na
rocky      | ADJ   | adj | 岩だらけ/adj-no
radioactive | ADJ  | adj | 放射性/adj-no
prophetic  | ADJ   | adj | 予言的/adj-na
prewar     | ADJ   | adj | 戦前/adj-no
paved      | ADJ   | adj | 舗装された/adj-pn
parliamentary | ADJ | adj | 議会/adj-no
optical    | ADJ   | adj | 光学/adj-no
obtainable | ADJ   | adj | 入手可能/adj-na
mindful    | ADJ   | adj | 心に留めた/adj-pn
luminous   | ADJ   | adj | 光る/adj-pn
laden      | ADJ   | adj | 積んだ/adj-pn
introductory | ADJ | adj | 入門/adj-no
interdependent | ADJ | adj | 相互依存/adj-no
institutional | ADJ | adj | 制度的/adj-na
infernal   | ADJ   | adj | 地獄/adj-no
imaginative | ADJ  | adj | 想像力豊か/adj-na
homesick   | ADJ   | adj | ホームシック/adj-no
fearful    | ADJ   | adj | 恐ろしい/adj-i
famed      | ADJ   | adj | 有名/adj-na
expectant  | ADJ   | adj | 期待に満ちた/adj-pn
contented  | ADJ   | adj | 満足した/adj-pn
civilized  | ADJ   | adj | 文明的/adj-na
brackish   | ADJ   | adj | 塩気のある/adj-pn
bald       | ADJ   | adj | はげた/adj-pn
awestruck  | ADJ   | adj | 畏敬の念に打たれた/adj-pn
absentminded | ADJ | adj | うっかりした/adj-pn
abdominal  | ADJ   | adj | 腹部/adj-no
spellbound | ADJ   | adj | 魅せられた/adj-pn
salient    | ADJ   | adj | 顕著/adj-na
focal      | ADJ   | adj | 焦点/adj-no
cohesive   | ADJ   | adj | まとまりのある/adj-pn
commensurate | ADJ | adj | 釣り合った/adj-pn
# Adverbs and nouns:
westward   | ADV   | adv | 西へ/adv
unquestionably | ADV | adv | 疑いなく/adv
reportedly | ADV   | adv | 伝えられるところでは/adv
onward     | ADV   | adv | 前へ/adv
expectantly | ADV  | adv | 期待して/adv
woe        | N     | noun.mass | 悲しみ/n
unwillingness | N  | noun.mass | 気が進まないこと/n
rationale  | N     | noun | 根拠/n
festivity  | N     | noun | 祝祭/n
congressman | N    | noun | 下院議員/n
carpentry  | N     | noun.mass | 大工仕事/n
# "big deal": a matter of weight (大したこと: "It's not a big deal").
big deal   | N     | noun | 大したこと/n
# "give up" and "quit" before an -ing act: stopping it (タバコを吸うのをやめた).
give up    | VT33  | verb, up | やめる/v1
# "make sense": what is said hangs together (意味が通る: "That makes sense").
make sense | VI01  | verb | 意味が通る/v5r
# "grade": a mark at school (成績: "got a good grade"), a year of school (学年).
grade      | N     | noun | 成績/n; 学年/n; 等級/n
# "hardly ever": almost never (めったに, with the verb negated by the transfer rules).
hardly ever | ADV  | adv | めったに/adv
scarcely ever | ADV | adv | めったに/adv
# The same between the copula and an adjective ("She is hardly ever late"): めったに and the
# adjective negated, as after "seldom".
hardly ever | NEG-ADV |  | めったに/adv
scarcely ever | NEG-ADV | | めったに/adv
# "no longer": not any more (もはや, the verb negated by the transfer rules); between the copula and
# an adjective or a noun as "hardly ever" (もはや利用できない, もはや子供ではない).
no longer  | ADV   | adv | もはや/adv
no longer  | NEG-ADV |  | もはや/adv

# Words whose first WordNet/edict reading is a rare or technical sense of what everyday text means
# by them: an examination is a test (試験, not the prosecution 検察), "now" as a noun the present
# (今まで, not この頃), a crossing where roads meet, a jet an aeroplane, "many" a number and not
# a variety (多くの, not 種々), "voluntary" done of one's own will.
examination | N    | noun | 試験/n; 検査/n
now        | N     | noun.mass | 今/n; 現在/n
crossing   | N     | noun | 交差点/n; 横断/n
jet        | N     | noun | ジェット機/n; 噴射/n
many       | ADJ   | adj | 多くの/adj-pn
voluntary  | ADJ   | adj | 自発的/adj-na; 自主的/adj-na
# Becoming well is 良くなる, and the wish to someone ill is a set phrase (早く良くなってね).
get well   | VI01  | verb | 良くなる/v5r
get well soon | INTERJ |  | 早く良くなってね/exp
# A greeting said as a whole: meeting again after long (久しぶり).
long time no see | INTERJ |  | 久しぶり/exp
# "even if": granted and not mattering (…としても, after the clause).
even if    | CONJ  |  | としても/exp
# "take place": an event is held or happens (行われる), not taking anything.
take place | VI01  | verb | 行われる/v1
# "world" before a noun is the world's (世界の人口), not edict's adjective 地上 (earthly).
world      | ADJ   | adj | 世界の/adj-pn
# "please" as a verb gives pleasure (喜ばせる), not edict's 取り込む, which took the place of the
# "please" that ends a request ("Tea, please").
please     | VT01  | verb | 喜ばせる/v1
# "over there": a place away from both speakers (向こうに), not "over" and "there" apart.
over there | ADV   | adv | 向こうに/adv
# Particle verbs whose parts say nothing apart: looking up at something (見上げる), the weather
# or the sky clearing (晴れる).
look up at | VT13  | verb, at | 見上げる/v1
clear up   | VI03  | verb, up | 晴れる/v1
# "American" as a noun is a person of America (アメリカ人), not edict's アメリカン (a weak coffee).
american   | N     | noun | アメリカ人/n
# "mean it": saying a thing in earnest (本気で言う: "I mean it"), not meaning a word.
mean it    | VI01  | verb | 本気で言う/v5u
# "another" as an adjective is one more of a kind (別の仕事), not edict's 別個 (separate).
another    | ADJ   | adj | 別の/adj-pn
# "fall" as a noun is mostly the season (秋: "in the fall", "spring and fall"); a fall as an event
# ("a bad fall": 転倒, "the fall of": 落下) is chosen by the phrases that make it one. Edict's 下がり
# (a decline) was read first.
fall       | N     | noun | 秋/n; 転倒/n; 落下/n
# Adverbs of several words: "again and again" (何度も), "any longer" after a negated verb (もはや),
# how one travels ("by air" 飛行機で, "by sea" 船で), not air and sea as instruments.
again and again | ADV | adv | 何度も/adv
any longer | ADV   | adv | もはや/adv
by air     | ADV   | adv | 飛行機で/adv
by sea     | ADV   | adv | 船で/adv
# Europe and America as everyday text names them (ヨーロッパ, アメリカ), before edict's written
# names of the region and the state (欧州, 米国).
europe     | N     | noun | ヨーロッパ/n
america    | N     | noun | アメリカ/n
# The countries most often named by their English names of two words: the United States (アメリカ,
# as "America"), the United Kingdom (イギリス), the United Nations (国連).
united states | N  | noun | アメリカ/n
united kingdom | N | noun | イギリス/n
united nations | N | noun | 国連/n
# "straight away": at once (すぐに), not straight and away apart; "for a moment" or "a moment": a
# short while (ちょっと: "Wait for a moment", "Could you wait a moment?"); "on the way" is on the
# road (途中で, not edict's ゆくゆく, in time to come); "on the way home" is the road back, a time
# phrase by itself as "yesterday" is (帰り道に), so that "on the way" and "home" are not read apart.
straight away | ADV | adv | すぐに/adv
on the way | ADV  | adv | 途中で/adv
on the way home | Nnow |  | 帰り道に/n
on my way home | Nnow |  | 帰り道に/n
on your way home | Nnow |  | 帰り道に/n
on his way home | Nnow |  | 帰り道に/n
on her way home | Nnow |  | 帰り道に/n
on our way home | Nnow |  | 帰り道に/n
on their way home | Nnow |  | 帰り道に/n
for a moment | ADV | adv | ちょっと/adv
a moment   | ADV | adv | ちょっと/adv
# Set phrases of everyday talk said as wholes: coming home (お帰りなさい), good wishes (おめでとう),
# asking to hear again (すみません), asking to wait (ちょっと待って), giving in to what is
# (仕方がない), asking what is wrong (どうしたの), what is meant (どういう意味) or how one has been
# (元気だった), returning a wish (あなたもね), the wishes of the season (メリークリスマス,
# 明けましておめでとう).
welcome back | INTERJ |  | お帰りなさい/exp
merry christmas | INTERJ |  | メリークリスマス/exp
happy new year | INTERJ |  | 明けましておめでとう/exp
congratulations | INTERJ |  | おめでとう/exp
i beg your pardon | INTERJ |  | すみません/exp
just a moment | INTERJ |  | ちょっと待って/exp
it can't be helped | INTERJ |  | 仕方がない/exp
what's the matter | INTERJ |  | どうしたの/exp
what's the matter with you | INTERJ |  | どうしたの/exp
what's wrong with you | INTERJ |  | どうしたの/exp
what do you mean | INTERJ |  | どういう意味/exp
what do you mean by that | INTERJ |  | それはどういう意味/exp
how have you been | INTERJ |  | 元気だった/exp
same to you | INTERJ |  | あなたもね/exp
# "fog" is mist (霧), not edict's first 曇り (cloudy weather).
fog        | N     | noun.mass | 霧/n
# Light-verb phrases said by one Japanese verb: a hard time is trouble taken (苦労する), shaking
# hands is 握手する (with the other person: と), losing one's way is getting lost (道に迷う).
have a hard time | VI01 | verb | 苦労する/vs-i
shake hands | VI01  | verb | 握手する/vs-i
lose my way | VI01  | verb | 道に迷う/v5u
lose your way | VI01 | verb | 道に迷う/v5u
lose his way | VI01 | verb | 道に迷う/v5u
lose her way | VI01 | verb | 道に迷う/v5u
lose our way | VI01 | verb | 道に迷う/v5u
lose their way | VI01 | verb | 道に迷う/v5u
# Nouns of an outing that "go for" or "take for" names (散歩に行く, ドライブに行った): the
# outing itself, not edict's first sense of the act (歩行, 運転); "cent" is the coin and unit of
# money (５０セント).
walk       | N     | noun | 散歩/n; 歩行/n
drive      | N     | noun | ドライブ/n; 運転/n
swim       | N     | noun | 泳ぎ/n; 水泳/n
jog        | N     | noun | ジョギング/n
hike       | N     | noun | ハイキング/n
cent       | N     | noun | セント/n
# Prepositional verbs of "for" whose Japanese takes the thing as its object or goal: getting
# ready for it (に備える), asking to get it (に申し込む), voting (に投票する), heading for a
# place (に向かう), hoping or longing for it (を望む), saying sorry for it (を謝る), making
# good a loss (を補う), explaining it (を説明する). The transfer rules give the goals their に.
prepare for | VT07 | verb, for | 備える/v1; 準備する/vs-i
apply for  | VT07  | verb, for | 申し込む/v5m; 応募する/vs-i
vote for   | VT07  | verb, for | 投票する/vs-i
head for   | VT07  | verb, for | 向かう/v5u
hope for   | VT07  | verb, for | 望む/v5m
long for   | VT07  | verb, for | 切望する/vs-i; 憧れる/v1
yearn for  | VT07  | verb, for | 切望する/vs-i; 憧れる/v1
apologize for | VT07 | verb, for | 謝る/v5r
apologise for | VT07 | verb, for | 謝る/v5r
make up for | VT13 | verb, for | 補う/v5u
compensate for | VT07 | verb, for | 補う/v5u
account for | VT07 | verb, for | 説明する/vs-i
call for   | VT07  | verb, for | 求める/v1; 必要とする/vs-i
# "upon" is the bookish "on" of the same verbs (に頼る, 次第だ).
depend upon | VT07 | verb, upon | 頼る/v5r; 依存する/vs-i
rely upon  | VT07  | verb, upon | 頼る/v5r
# States said with "on" and a noun: where one is or what one does at the time (勤務中,
# 休暇中, 出張中, 電話中, 発売中), and the manner of a deed (わざと, 時間通りに, 仕事で, 平均して).
on duty    | ADJ   | adj | 勤務中/adj-no
on vacation | ADJ  | adj | 休暇中/adj-no
on holiday | ADJ   | adj | 休暇中/adj-no
on leave   | ADJ   | adj | 休暇中/adj-no
on a business trip | ADJ | adj | 出張中/adj-no
on a trip  | ADJ   | adj | 旅行中/adj-no
on a diet  | ADJ   | adj | ダイエット中/adj-no
on a break | ADJ   | adj | 休憩中/adj-no
on the phone | ADJ | adj | 電話中/adj-no
on strike  | ADJ   | adj | ストライキ中/adj-no
on sale    | ADJ   | adj | 発売中/adj-no
on fire    | ADJ   | adj | 燃えている/adj-pn
on purpose | ADV   | adv | わざと/adv
on time    | ADV   | adv | 時間通りに/adv
on business | ADV  | adv | 仕事で/adv
on average | ADV   | adv | 平均して/adv
on the whole | ADV | adv | 概して/adv
on the contrary | ADV | adv | それどころか/adv
on board   | ADV   | adv | 乗って/adv
for free   | ADV   | adv | 無料で/adv
# What costs nothing, said of a service or a delivery ("Delivery is free of charge": 無料だ).
free of charge | ADJ | adj | 無料/adj-no
for nothing | ADV  | adv | ただで/adv
# Prepositions of several words that name a part of a place or a time (の後ろに, の終わりに,
# の一番上に, の真ん中に) or a relation (によって, に賛成して, の代わりに), read whole rather than as a
# preposition and a noun ("at the back of the house", not at the back, of the house).
at the back of | PREP | at the back of | の後ろに/exp
at the end of | PREP | at the end of | の終わりに/exp
at the top of | PREP | at the top of | の一番上に/exp
at the bottom of | PREP | at the bottom of | の底に/exp
at the beginning of | PREP | at the beginning of | の初めに/exp
at the foot of | PREP | at the foot of | のふもとに/exp
in the middle of | PREP | in the middle of | の真ん中に/exp
in the center of | PREP | in the center of | の中心に/exp
in the centre of | PREP | in the centre of | の中心に/exp
on top of  | PREP  | on top of | の上に/exp
by means of | PREP | by means of | によって/exp
in favor of | PREP | in favor of | に賛成して/exp
in favour of | PREP | in favour of | に賛成して/exp
in place of | PREP | in place of | の代わりに/exp
for the sake of | PREP | for the sake of | のために/exp
in search of | PREP | in search of | を探して/exp
# Everyday senses before edict's first ones: a play on a stage is a drama (劇), half of a thing or
# a price is 半分 (半分の値段), and the sights of a place are its famous places (名所).
play       | N     | noun | 劇/n; 遊び/n
half       | ADJ   | adj | 半分の/adj-pn
sights     | N     | noun.plural | 名所/n
# Set phrases of "sight" and "account": at the first look (一目で), because of (のために).
at first sight | ADV | adv | 一目で/adv
on account of | PREP | on account of | のために/exp
# "while" before a bare phrase or adjective ("while in London", "while young"): a word of its own,
# the span of time (間に).
while      | CONJfin_time |  | 間に/exp
# States said with "in" ("in trouble", "in doubt"): how the subject is (困っている).
in trouble | ADJ   | adj | 困っている/adj-pn
in doubt   | ADJ   | adj | 迷っている/adj-pn
# "than" with a subject and a verb of seeming: what it looked like, or what one thought, beforehand.
than it looks   | CL_than0 |  | 見た目より/exp
than it looked  | CL_than0 |  | 見た目より/exp
than they look  | CL_than0 |  | 見た目より/exp
than they looked | CL_than0 |  | 見た目より/exp
than he looks   | CL_than0 |  | 見た目より/exp
than she looks  | CL_than0 |  | 見た目より/exp
than you look   | CL_than0 |  | 見た目より/exp
than it seems   | CL_than0 |  | 思ったより/exp
than it seemed  | CL_than0 |  | 思ったより/exp
than they seem  | CL_than0 |  | 思ったより/exp
than they seemed | CL_than0 |  | 思ったより/exp
than it sounds  | CL_than0 |  | 思ったより/exp
than it sounded | CL_than0 |  | 思ったより/exp
# Words of offices, shops and software in the senses their text gives them, where edict's first
# sense is an older or rarer one: a valid ticket is 有効 (a valid argument 妥当), a memo メモ, an
# interface インタフェース (not 界面), a module モジュール (not the algebra's 加群), a platform
# プラットフォーム (not 教壇), an attachment of a mail 添付ファイル, a transaction 取引, an inquiry 問い合わせ,
# an announcement お知らせ, revenue 収益, a proxy 代理 (the senses file
# makes it プロキシ in software text); a program or a plan that is executed is 実行する, a
# setting configured 設定する.
valid      | ADJ   | adj | 有効/adj-na; 妥当/adj-na
invalid    | ADJ   | adj | 無効/adj-na; 不当/adj-na
memo       | N     | noun | メモ/n; 覚書/n
interface  | N     | noun | インタフェース/n; 界面/n
module     | N     | noun | モジュール/n
platform   | N     | noun | プラットフォーム/n; ホーム/n
attachment | N     | noun | 添付ファイル/n; 愛着/n
transaction | N    | noun | 取引/n
inquiry    | N     | noun | 問い合わせ/n; 照会/n
enquiry    | N     | noun | 問い合わせ/n; 照会/n
announcement | N   | noun | お知らせ/n; 発表/n
revenue    | N     | noun | 収益/n; 収入/n
proxy      | N     | noun | 代理/n; プロキシ/n
division   | N     | noun | 部門/n; 分割/n
container  | N     | noun | 容器/n; コンテナ/n
execute    | VT01  | verb | 実行する/vs-i
configure  | VT01  | verb | 設定する/vs-i
# Working together is 協力 (ご協力), not 協調; an admission to an event or a place is 入場, to a
# school 入学; a business day or a working day is a day an office is open (営業日).
cooperation | N    | noun.mass | 協力/n; 協調/n
admission  | N     | noun | 入場/n; 入学/n; 入会/n
business day | N   | noun | 営業日/n
working day | N    | noun | 営業日/n; 平日/n
business hours | N | noun.plural | 営業時間/n
# One's attendance at a meeting is 出席 (参列 is at a ceremony); a message or a call forwarded is
# 転送する; a contract or a licence renewed 更新する.
attendance | N     | noun.mass | 出席/n; 参列/n
forward    | VT01  | verb | 転送する/vs-i
renew      | VT01  | verb | 更新する/vs-i
# Words of software manuals: output written by a program is 出力 (not 産量), the latest version 最新,
# a feature deprecated 非推奨, an error logged 記録する; a pull request, standard output and
# standard error are the programmer's own words.
output     | N     | noun | 出力/n; 生産高/n
latest     | ADJ   | adj | 最新/adj-no
deprecated | ADJ   | adj | 非推奨/adj-no
log        | VT01  | verb | 記録する/vs-i
pull request | N   | noun | プルリクエスト/n
standard output | N | noun.mass | 標準出力/n
standard input | N | noun.mass | 標準入力/n
standard error | N | noun.mass | 標準エラー出力/n
# Words of today's computers and offices that edict lacks, or spells only in another form.
app        | N     | noun | アプリ/n
smartphone | N     | noun | スマートフォン/n
login      | N     | noun | ログイン/n
logout     | N     | noun | ログアウト/n
username   | N     | noun | ユーザー名/n
signup     | N     | noun | 登録/n
checkout   | N     | noun | 会計/n; チェックアウト/n
inbox      | N     | noun | 受信トレイ/n
plugin     | N     | noun | プラグイン/n
screenshot | N     | noun | スクリーンショット/n
timestamp  | N     | noun | タイムスタンプ/n
webinar    | N     | noun | ウェビナー/n
chatbot    | N     | noun | チャットボット/n
malware    | N     | noun.mass | マルウェア/n
cybersecurity | N  | noun.mass | サイバーセキュリティ/n
podcast    | N     | noun | ポッドキャスト/n
hashtag    | N     | noun | ハッシュタグ/n
emoji      | N     | noun | 絵文字/n
offline    | ADV   | adv | オフラインで/adv
online     | ADJ   | adj | オンライン/adj-no
offline    | ADJ   | adj | オフライン/adj-no
uninstall  | VT01  | verb | アンインストールする/vs-i
unsubscribe | VI01 | verb | 登録を解除する/vs-i
troubleshoot | VT01 | verb | トラブルシューティングする/vs-i
reboot     | VT01  | verb | 再起動する/vs-i
sign in    | VI03  | verb, in | サインインする/vs-i
sign out   | VI03  | verb, out | サインアウトする/vs-i
# A ticket, a password or a contract that expires runs out of its time (期限が切れる), which
# edict's 満ちる (to become full) does not say.
expire     | VI01  | verb | 期限が切れる/v1
# Nouns that office and software text uses as verbs too, which WordNet lists as verbs without a
# count of their use: a project funded by a city (資金提供する), coffee sourced from a country
# (調達する), a way to work by bike. Not "email": its -s form would read "two emails" as a verb;
# nor "sort", which would read a quoted command ("sort --debug") as a request.
fund       | VT01  | verb | 資金提供する/vs-i
source     | VT01  | verb | 調達する/vs-i
bike       | VI01  | verb | 自転車で行く/v5k-s
protocol   | N     | noun | プロトコル/n; 議定書/n
# Words of notices, offers and office mail. What a notice lists "as follows" is 以下のとおり (the
# transfer rules drop its に before the copula); the state of an order, a project or a request is
# its 状況 (a person's standing 地位 after); a notification, a backup, a disk and access to a
# system are the computer's words (通知, バックアップ, ディスク, アクセス, and アクセスする for the
# verb, which a noun line here would otherwise keep out). Compounds of office
# text that read wrongly word by word: sales figures are 売上高 (not 売上高の図), an expense
# report 経費報告書, safety training 安全研修, a late fee 延滞料金, a power button 電源ボタン,
# a confirmation email 確認メール, proof of purchase 購入証明, a board of directors 取締役会, a
# helmet worn at work ヘルメット (a warrior's 兜), a laptop ノートパソコン, a badge バッジ; what a rule
# prohibits it forbids (禁止する);
# what is done in writing is done 書面で, and a figure compared to or with another is set beside it
# (去年と比べて). What one is asked to "find attached" is to be looked at
# (確認する); the transfer rules say that it is attached (添付の).
as follows | ADV   | adv | 以下のとおりに/adv
status     | N     | noun | 状況/n; 状態/n; 地位/n
notification | N   | noun | 通知/n
backup     | N     | noun | バックアップ/n
disk       | N     | noun | ディスク/n
access     | N     | noun.mass | アクセス/n; 利用/n
access     | VT01  | verb | アクセスする/vs-i
sales figures | N  | noun.plural | 売上高/n
expense report | N | noun | 経費報告書/n
safety training | N | noun.mass | 安全研修/n
late fee   | N     | noun | 延滞料金/n
power button | N   | noun | 電源ボタン/n
confirmation email | N | noun | 確認メール/n
proof of purchase | N | noun.mass | 購入証明/n
board of directors | N | noun | 取締役会/n
in writing | ADV   | adv | 書面で/adv
compared to | PREP | compared to | と比べて/exp
compared with | PREP | compared with | と比べて/exp
helmet     | N     | noun | ヘルメット/n; 兜/n
laptop     | N     | noun | ノートパソコン/n
badge      | N     | noun | バッジ/n; 記章/n
prohibit   | VT01  | verb | 禁止する/vs-i; 禁じる/v1
find attached | VT01 | verb | 確認する/vs-i

# Core lexicon of the system dictionary: the function words, irregular forms and common words
# that the grammar relies on, with their Japanese. The compiler adds WordNet's and edict's words.
#
# One reading (fine part of speech) a line:
#   headword | grammar code | grammar strings | translations
# grammar code: a name of data/lexical/grammar_code_names.txt.
# grammar strings: up to three, separated by commas (see below); may be empty.
# translations: Japanese/marker items separated by ";" in the order they are offered; the marker
#   is an edict part-of-speech marker of japanese_classes.map (n, v1, v5k, adj-i, adj-na, adv,
#   prt, conj ...) that says how the word is stored and inflected. Or "<base": the reading is a
#   form (CF) of the base headword's reading with the same grammar code and shares its
#   translations. A reading without translations is left untranslated by the dictionary.
# Grammar strings used here: nouns and pronouns "S" singular, "P" plural, "C" both; verb forms
#   "__I" base, "__T" third person singular, "__A" past, "__AP" past participle, "__G" -ing
#   form; adjectives "__1" comparative, "__2" superlative.
# "@form" lines list the grammatical-form words of the dictionary.
# "@cannot-end" lines list headwords after whose period the sentence goes on ("Mr. Smith"); every
#   reading of them carries fine-POS flag 6. They must have readings from this file or WordNet.

# Articles and determiners
the        | ART   | 1C |
a          | ART   | 0S |
an         | ART   | 0S |
this       | DET   | S  | この/adj-pn
this       | PRN   | S  | これ/pn
that       | DET   | S  | その/adj-pn; あの/adj-pn
that       | PRN   | S  | それ/pn; あれ/pn
that       | CONJthat |  | ということ/exp
that       | RelPron |   |
these      | DET   | P  | これらの/adj-pn
these      | PRN   | P  | これら/pn
those      | DET   | P  | それらの/adj-pn; あれらの/adj-pn
those      | PRN   | P  | それら/pn; あれら/pn
some       | DET   | C  | いくつかの/adj-pn; 何か/pn
any        | DET   | C  | どんな/adj-pn; 何か/pn
each       | DET   | S  | それぞれの/adj-pn; 各/pn
every      | DET   | S  | すべての/adj-pn; 毎/pn
either     | DET   | S  | どちらかの/adj-pn
neither    | DET   | S  | どちらも/adv
no         | NEG-DET | C | 何も/adv
no         | YES   |    | いいえ/int
yes        | YES   |    | はい/int
all        | ALL   | P  | すべて/n; 全部/n
both       | BOTH  | P  | 両方/n
another    | another | S | もう一つの/adj-pn; 別の/adj-pn
other      | ADJ   |    | 他の/adj-pn; 別の/adj-pn
such       | DET   | C  | そのような/adj-pn
many       | many  | P  | 多くの/adj-pn; たくさん/adv
much       | Much  | S  | たくさん/adv; 多くの/adj-pn
more       | more  |    | もっと/adv
most       | most  |    | 最も/adv; ほとんど/n
few        | few   | P  | 少数の/adj-pn; ほとんどない/exp
less       | less  |    | より少なく/adv
enough     | ENOUGH |   | 十分/adj-na
very       | very  |    | とても/adv; 非常に/adv
too        | Too   |    | あまりに/adv; も/prt
so         | SO    |    | とても/adv; そう/adv
so         | CONJso |   | だから/conj
not        | Not   |    |
n't        | Not   |    |
never      | NEG-ADVnever | | 決して/adv
# Personal pronouns
i          | PRN   | S  | 私/pn; 僕/pn
me         | PRN   | S  | <i
my         | PRN   | S  | 私の/adj-pn
mine       | PRN   | S  | 私のもの/pn
myself     | PRN   | S  | 私自身/pn; 自分/pn
you        | PRN   | C  | あなた/pn; 君/pn
your       | PRN   | C  | あなたの/adj-pn
yours      | PRN   | C  | あなたのもの/pn
yourself   | PRN   | S  | あなた自身/pn; 自分/pn
yourselves | PRN   | P  | あなたたち自身/pn
he         | PRN   | S  | 彼/pn
him        | PRN   | S  | <he
his        | PRN   | S  | 彼の/adj-pn; 彼のもの/pn
himself    | PRN   | S  | 彼自身/pn; 自分/pn
she        | PRN   | S  | 彼女/pn
her        | PRN   | S  | <she
hers       | PRN   | S  | 彼女のもの/pn
herself    | PRN   | S  | 彼女自身/pn; 自分/pn
it         | it    | S  | それ/pn
its        | PRN   | S  | その/adj-pn
itself     | PRN   | S  | それ自体/pn
we         | PRN   | P  | 私たち/pn; 我々/pn
us         | PRN   | P  | <we
our        | PRN   | P  | 私たちの/adj-pn
ours       | PRN   | P  | 私たちのもの/pn
ourselves  | PRN   | P  | 私たち自身/pn
they       | PRN   | P  | 彼ら/pn
them       | PRN   | P  | <they
their      | PRN   | P  | 彼らの/adj-pn
theirs     | PRN   | P  | 彼らのもの/pn
themselves | PRN   | P  | 彼ら自身/pn
one        | PRN   | S  | 人/n
someone    | PRN   | S  | 誰か/pn
somebody   | PRN   | S  | 誰か/pn
something  | PRN   | S  | 何か/pn
anyone     | PRN   | S  | 誰か/pn; 誰でも/pn
anybody    | PRN   | S  | 誰か/pn; 誰でも/pn
anything   | PRN   | S  | 何か/pn; 何でも/pn
everyone   | PRN   | S  | 皆/pn; 誰でも/pn
everybody  | PRN   | S  | 皆/pn
everything | PRN   | S  | すべて/n; 何でも/pn
nobody     | NEG-PRN | S | 誰も/pn
nothing    | NEG-PRN | S | 何も/pn
none       | NEG-PRN | C | 誰も/pn; 何も/pn
# Question words and relative pronouns
what       | WHQ   | C  | 何/pn
who        | WHQ   | C  | 誰/pn
whom       | WHQ   | C  | <who
whose      | WHOSE |    | 誰の/adj-pn
which      | which |    | どれ/pn; どちら/pn
where      | Nwhere |   | どこ/pn
when       | Nwhen |    | いつ/pn
when       | CONJwhen | | とき/n
why        | WHY   |    | なぜ/adv
how        | HOWADV |   | どのように/adv; どう/adv
whether    | whether |  | かどうか/exp
if         | if    |    | もし/adv
# Prepositions (Japanese particles and postpositions)
of         | OF    | of | の/prt
to         | TO    |    | に/prt; へ/prt
in         | PREP  | in | で/prt; に/prt; の中に/exp
on         | PREP  | on | の上に/exp; に/prt
at         | PREP  | at | で/prt; に/prt
for        | PREP  | for | のために/exp; に/prt
with       | PREP  | with | と/prt; で/prt
from       | PREP  | from | から/prt
by         | BY    | by | によって/exp; で/prt
about      | PREP  | about | について/exp; 約/pref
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
before     | CONJbefore | | 前に/adv
after      | PREP  | after | の後で/exp
after      | CONJafter | | 後で/adv
since      | PREP  | since | 以来/n
until      | CONJuntil | | まで/prt
till       | CONJuntil | | まで/prt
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
like       | PREP  | like | のような/exp; のように/exp
as         | AS    |    | として/exp; ように/exp
as         | CONJas |   | ので/conj
than       | THAN  |    | より/prt
per        | PREP  | per | につき/exp
# Conjunctions
and        | and   |    | と/prt; そして/conj
or         | OR    |    | または/conj; か/prt
but        | BUT   |    | しかし/conj; でも/conj
nor        | NOR   |    | も/prt
because    | CONJ  |    | なぜなら/conj; ので/conj
although   | CONJ  |    | けれども/conj
though     | CONJ  |    | けれども/conj
while      | CONJ  |    | 間に/exp; 一方/conj
unless     | CONJ  |    | でなければ/exp
however    | HOWEVER |  | しかし/conj
therefore  | ADV   |    | だから/conj; したがって/conj
also       | ADV   |    | また/adv; も/prt
else       | ADV   |    | 他に/adv; ほか/n
only       | ADV   |    | だけ/prt; ただ/adv
even       | ADV   |    | さえ/prt; でも/prt
just       | ADV   |    | ちょうど/adv; ただ/adv
still      | ADV   |    | まだ/adv
already    | ADV   |    | すでに/adv; もう/adv
yet        | ADV   |    | まだ/adv
again      | ADV   |    | 再び/adv; また/adv
here       | HERE  |    | ここ/pn
there      | THERE |    | そこ/pn
there      | ADV   |    | そこに/adv
now        | ADV   |    | 今/n
then       | ADV   |    | その時/n; それから/conj
today      | N     | S  | 今日/n
tomorrow   | N     | S  | 明日/n
yesterday  | N     | S  | 昨日/n
please     | please |   | どうぞ/adv; ください/exp
oh         | INTERJ |   | ああ/int
hello      | INTERJ |   | こんにちは/int
# be, have, do and the modals
be         | BE    | __I | である/exp; いる/v1; ある/v5r-i
am         | BE    | __T | <be
is         | BE    | __T | <be
are        | BE    | __I | <be
was        | BE    | __A | <be
were       | BE    | __A | <be
been       | BE    | __AP | <be
being      | BE    | __G | <be
have       | HAVE  | __I | 持つ/v5t; ある/v5r-i
has        | HAVE  | __T | <have
had        | HAVE  | __A | <have
having     | HAVE  | __G | <have
do         | VT01  | __I | する/vs-i
does       | VT01  | __T | <do
did        | VT01  | __A | <do
done       | VT01  | __AP | <do
doing      | VT01  | __G | <do
do         | AUX   |    |
does       | AUX   |    |
did        | AUX   |    |
will       | AUX   |    | だろう/exp
would      | AUX   |    | だろう/exp
shall      | AUX   |    | しよう/exp
should     | AUX   |    | べき/adj-pn
can        | AUXCAN |   | できる/v1
could      | AUXCAN |   | できた/exp
may        | AUXMAY |   | かもしれない/exp
might      | AUXMAY |   | かもしれない/exp
must       | AUXMUST |  | ねばならない/exp
need       | AUX   |    | 必要がある/exp
ought      | AUX   |    | べき/adj-pn
# Contractions and clitics
's         | BE    | __T | <be
'm         | BE    | __T | <be
're        | BE    | __I | <be
've        | HAVE  | __I | <have
'd         | AUX   |    | だろう/exp
'll        | AUX   |    | だろう/exp
i'm        | BE    | __T | <be
you're     | BE    | __I | <be
he's       | BE    | __T | <be
she's      | BE    | __T | <be
it's       | BE    | __T | <be
we're      | BE    | __I | <be
they're    | BE    | __I | <be
that's     | BE    | __T | <be
there's    | BE    | __T | <be
here's     | BE    | __T | <be
what's     | BE    | __T | <be
how's      | BE    | __T | <be
i've       | HAVE  | __I | <have
you've     | HAVE  | __I | <have
we've      | HAVE  | __I | <have
they've    | HAVE  | __I | <have
i'll       | AUX   |    | だろう/exp
you'll     | AUX   |    | だろう/exp
he'll      | AUX   |    | だろう/exp
she'll     | AUX   |    | だろう/exp
we'll      | AUX   |    | だろう/exp
they'll    | AUX   |    | だろう/exp
i'd        | AUX   |    | だろう/exp
you'd      | AUX   |    | だろう/exp
let's      | VT01  |    | しよう/exp
don't      | AUX   |    |
doesn't    | AUX   |    |
didn't     | AUX   |    |
isn't      | BE    | __T | <be
aren't     | BE    | __I | <be
wasn't     | BE    | __A | <be
weren't    | BE    | __A | <be
haven't    | HAVE  | __I | <have
hasn't     | HAVE  | __T | <have
hadn't     | HAVE  | __A | <have
can't      | AUXCAN |   |
cannot     | AUXCAN |   |
couldn't   | AUXCAN |   |
won't      | AUX   |    |
wouldn't   | AUX   |    |
shouldn't  | AUX   |    |
mustn't    | AUXMUST |  |
needn't    | AUX   |    |
# Numbers
zero       | NUMBER |   | ゼロ/n; 零/n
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
first      | ORDINAL |  | 最初の/adj-pn; 第一/n
second     | ORDINAL |  | 二番目の/adj-pn
third      | ORDINAL |  | 三番目の/adj-pn
last       | ADJ   |    | 最後の/adj-pn
# Common irregular verbs (their other forms come from WordNet's exception lists)
go         | VI01  | __I | 行く/v5k-s
went       | VI01  | __A | <go
gone       | VI01  | __AP | <go
come       | VI01  | __I | 来る/vk
came       | VI01  | __A | <come
get        | VT01  | __I | 得る/v1; 手に入れる/v1
got        | VT01  | __A | <get
make       | VT01  | __I | 作る/v5r
made       | VT01  | __A | <make
take       | VT01  | __I | 取る/v5r; 連れて行く/v5k-s
took       | VT01  | __A | <take
taken      | VT01  | __AP | <take
give       | VT01  | __I | 与える/v1; あげる/v1
gave       | VT01  | __A | <give
given      | VT01  | __AP | <give
see        | VT01  | __I | 見る/v1; 会う/v5u
saw        | VT01  | __A | <see
seen       | VT01  | __AP | <see
say        | VT01  | __I | 言う/v5u
said       | VT01  | __A | <say
tell       | VT01  | __I | 話す/v5s; 言う/v5u
told       | VT01  | __A | <tell
know       | VT01  | __I | 知る/v5r
knew       | VT01  | __A | <know
known      | VT01  | __AP | <know
think      | VT01  | __I | 思う/v5u; 考える/v1
thought    | VT01  | __A | <think
eat        | VT01  | __I | 食べる/v1
ate        | VT01  | __A | <eat
eaten      | VT01  | __AP | <eat
write      | VT01  | __I | 書く/v5k
wrote      | VT01  | __A | <write
written    | VT01  | __AP | <write
read       | VT01  | __I | 読む/v5m
buy        | VT01  | __I | 買う/v5u
bought     | VT01  | __A | <buy
leave      | VT01  | __I | 去る/v5r; 残す/v5s
left       | VT01  | __A | <leave
find       | VT01  | __I | 見つける/v1
found      | VT01  | __A | <find
feel       | VT01  | __I | 感じる/v1
felt       | VT01  | __A | <feel
become     | VI01  | __I | なる/v5r
became     | VI01  | __A | <become
begin      | VT01  | __I | 始める/v1
began      | VT01  | __A | <begin
begun      | VT01  | __AP | <begin
run        | VI01  | __I | 走る/v5r
ran        | VI01  | __A | <run
speak      | VT01  | __I | 話す/v5s
spoke      | VT01  | __A | <speak
spoken     | VT01  | __AP | <speak
stand      | VI01  | __I | 立つ/v5t
stood      | VI01  | __A | <stand
sit        | VI01  | __I | 座る/v5r
sat        | VI01  | __A | <sit
sleep      | VI01  | __I | 眠る/v5r; 寝る/v1
slept      | VI01  | __A | <sleep
# Common words the grammar tests rely on
want       | VT01  | __I | 欲しい/adj-i; 望む/v5m
like       | VT01  | __I | 好む/v5m
help       | VT01  | __I | 助ける/v1; 手伝う/v5u
wait       | VI01  | __I | 待つ/v5t
study      | VT01  | __I | 勉強/vs; 研究/vs
good       | ADJ   |    | 良い/adj-i; いい/adj-i
bad        | ADJ   |    | 悪い/adj-i
big        | ADJ   |    | 大きい/adj-i
small      | ADJ   |    | 小さい/adj-i
new        | ADJ   |    | 新しい/adj-i
old        | ADJ   |    | 古い/adj-i; 年をとった/exp
beautiful  | ADJ   |    | 美しい/adj-i; きれい/adj-na
quiet      | ADJ   |    | 静か/adj-na
well       | ADV   |    | よく/adv; 上手に/adv
better     | ADJ   | __1 | <good
best       | ADJ   | __2 | <good

@form be am is are was were been being have has had having do does did
@form will would shall should can could may might must ought need
@cannot-end mr. mrs. ms. dr. e.g. i.e. cf.

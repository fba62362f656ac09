# The small lexicon of the compiled-output test.
eat        | VT01  | verb | 食べる/v1
ate        | VT01  | verb.past | <eat
book       | N     | noun | 本/n
cat        | N     | noun | 猫/n
apple      | N     | noun | りんご/n

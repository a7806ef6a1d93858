"""Recordings the tests hand to the program: a short run of a few keys, and files a recording
reader must refuse, each with what the refusal says."""

SHORT_RUN = ("recording 1 corvane 3.0.0\nat 40 move 636 476\nat 700 key 32\n"
             "at 700 seed 3372889313\nat 2500.250 key 49\nat 3000 key 50\n")

DAMAGED = [
    ("cut short", "recording 1 corvane 3.0.0\nat 700 key 32\nat 9", "line 3: the line is cut short"),
    ("another format", "recording 7 corvane 9.0.0\nat 700 key 32\n",
     "line 1: a recording in format 7; this version of the game reads format 1 only"),
    ("foreign", "\x89PNG\r\n\x1a\n", "line 1: a line begins with"),
    ("damaged", "recording 1 corvane 3.0.0\nat 700 key 32\nat 800 kee 1\n",
     "line 3: cannot read \"kee\""),
]

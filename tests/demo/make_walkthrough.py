"""Writes walkthrough.txt, the input script that plays the demo story from the title page to its
end: python3 tests/demo/make_walkthrough.py. The plan below names cells; the pointer's moves
between them are worked out here. The same plan is written twice more: walkthrough-clicks.txt
clicks each cell instead of walking to it and pressing Enter, and walkthrough-mixed.txt takes
turns with keys, clicks and the stick."""

import os

# Cells (row, column) of the zones every episode shares.
TALK, PREV_PERSON, NEXT_PERSON = (20, 5), (23, 2), (23, 6)
PREV_CHOICE, NEXT_CHOICE, CONFIRM = (23, 27), (23, 31), (23, 36)
HOME = (1, 1)


# The stick is read on every 26th poll that finds no key, so a button held over 26 polls gives
# exactly one Space; a point step at the pointer's own cell is a poll that changes nothing. The
# stick confirms only the step to the next choice, after which the pointer stays where it is.
STICK_READ_POLLS = 26
# Long enough for a held stick to push the pointer from any row down to the bottom one.
STICK_TO_BOTTOM = 'joy:down wait:1500 joy:centre'


class Script:
    def __init__(self, mode='keys'):
        self.mode = mode
        self.lines = []
        self.at = HOME
        self.last_confirm = HOME
        self.turn = 0

    def raw(self, tokens, comment=''):
        self.lines.append(tokens + ('  // ' + comment if comment else ''))

    def stick_confirm(self, cell):
        tick = 'point:%d,%d' % cell
        return 'joy:press ' + ' '.join([tick] * STICK_READ_POLLS) + ' joy:release'

    def walk(self, start, cell, confirm):
        """Keys from start to cell, then the confirm."""
        (r, c), (tr, tc) = start, cell
        moves = []
        while (r, c) != (tr, tc):
            dr = (tr > r) - (tr < r)
            dc = (tc > c) - (tc < c)
            key = {(-1, -1): 'Home', (-1, 1): 'PgUp', (1, -1): 'End', (1, 1): 'PgDn',
                   (0, -1): 'Left', (0, 1): 'Right', (1, 0): 'Down', (-1, 0): 'Up'}[(dr, dc)]
            if moves and moves[-1][0] == key:
                moves[-1][1] += 1
            else:
                moves.append([key, 1])
            r, c = r + dr, c + dc
        tokens = ' '.join(k if n == 1 else '%s*%d' % (k, n) for k, n in moves)
        return (tokens + ' ' + confirm).strip()

    def go(self, cell, comment=''):
        mode = self.mode
        if mode == 'mixed':
            mode = ('keys', 'clicks', 'stick')[self.turn % 3]
            self.turn += 1
        start = self.at
        self.at = self.last_confirm = cell
        if mode == 'clicks':
            self.raw('click:%d,%d' % cell, comment)
        elif mode == 'keys':
            self.raw(self.walk(start, cell, 'Enter'), comment)
        else:
            # On the bottom row the stick walks down and stops at the edge.
            tokens = ''
            if cell[0] == 23 and start[0] != 23:
                tokens = STICK_TO_BOTTOM + ' '
                start = (23, start[1])
            confirm = self.stick_confirm(cell) if cell == NEXT_CHOICE else 'Enter'
            self.raw(tokens + self.walk(start, cell, confirm), comment)

    def choose(self, k, comment=''):
        """Step to choice k of the dialogue and confirm it."""
        for _ in range(k):
            self.go(NEXT_CHOICE, 'next choice')
        self.go(CONFIRM, comment or 'confirm')

    def episode_start(self, n):
        self.at = HOME
        self.raw('snap:episode%d' % n, 'episode %d begins' % n)


def episode3_from_pass(s):
    s.go(TALK, 'Inés: one choice')
    s.choose(0, '"What if the mayor comes?"')
    s.go(PREV_PERSON, 'back to Lefèvre')
    s.go(TALK, 'the pass works: three choices')
    s.choose(2, '"Have you been here long?"')
    s.go(TALK, 'Lefèvre again')
    s.choose(1, '"Is the mayor in?"')
    s.go(TALK, 'Lefèvre again')
    s.choose(0, 'go upstairs')
    s.choose(1, 'read the map first')
    s.go(TALK, 'the drawer again')
    s.choose(0, 'take the map and key and run: Inés ends the episode')


def episode4(s):
    s.go((11, 6), 'meet Pépin by the boat')
    s.go(TALK, 'the landing, an animation of three frames')
    s.choose(0, 'climb to the light: Pépin stays with the boat')
    s.choose(0, '"Is it the ghost?"')
    s.go(NEXT_PERSON, 'Tomás')
    s.go(TALK, 'Tomás found: two choices')
    s.choose(1, '"The whole town is worried."')
    s.go(TALK, 'Tomás again')
    s.choose(1, '"Why leave a riddle?"')
    s.go(TALK, 'Tomás again')
    s.choose(0, '"So you stopped it."')
    s.choose(1, '"I have your brass key.": its condition holds')
    s.go(TALK, 'the fleet again')
    s.choose(0, '"Then we must warn them." ends the episode')


def plan(s):
    s.raw('snap:title Space', 'the title page')
    s.raw('snap:text8 a', 'how to play')

    s.episode_start(0)
    s.go((8, 28), 'meet Marguerite and Pépin at the café')
    s.go(TALK, 'Marguerite: two choices')
    s.choose(1, 'the café crème')
    s.go(TALK, 'two choices again')
    s.choose(1, '"What happened on Sunday?"')
    s.go(TALK, 'back to the two choices')
    s.choose(0, '"I\'ll ask Pépin." switches the clock zone on')
    s.choose(0, 'the hands: its condition fails, the clock is not looked at yet')
    s.go(NEXT_PERSON, 'step to Pépin')
    s.go(TALK, 'Pépin')
    s.choose(1, '"A key to what?"')
    s.go(TALK, 'Pépin again: two choices')
    s.choose(1, '"What kind of light?"')
    s.go(TALK, 'Pépin again')
    s.choose(0, '"Row me out there!" fails: the clock is not looked at yet')
    s.go((4, 4), 'look at the clock')
    s.go(PREV_PERSON, 'back to Marguerite')
    s.go(TALK, 'Marguerite')
    s.choose(0, 'the hands: now it holds')
    s.go(NEXT_PERSON, 'Pépin')
    s.go(TALK, 'Pépin again')
    s.choose(0, 'now it holds: Marguerite\'s step ends the episode')

    s.episode_start(1)
    s.go((13, 8), 'meet Gaspard; Pépin was met before')
    s.go(NEXT_PERSON, 'step to Pépin')
    s.go(TALK, 'Pépin on the stairs: one choice')
    s.choose(0, '"What are you afraid of?"')
    s.go(PREV_PERSON, 'back to Gaspard')
    s.go(TALK, 'Gaspard')
    s.choose(1, '"Can you open it?"')
    s.go(TALK, 'the room is empty: the note is switched on')
    s.go(TALK, 'the riddle state fails: the note is not read')
    s.go((8, 33), 'look at the note')
    s.go(TALK, 'the riddle: three choices')
    s.choose(1, '"Who is Tomás, really?"')
    s.go(TALK, 'the riddle again')
    s.choose(2, '"Why are you up here?"')
    s.go(TALK, 'the riddle again')
    s.choose(0, '"Good night!" ends the episode')

    s.episode_start(2)
    s.go((8, 8), 'meet Inés and the mayor')
    s.go(TALK, 'Inés: three choices')
    s.choose(0, 'ask about the mayor: its condition fails')
    s.go(TALK, 'Inés again')
    s.choose(2, 'two sardines')
    # Keys pressed during a replay are read by its blink: Right speeds it up, and the wait lets
    # it finish before the next move.
    s.raw('snap:before-replay r Right*20 wait:5000 snap:replayed',
          'replay everything since the episode began, quickly')
    s.at = s.last_confirm
    s.go(NEXT_PERSON, 'the mayor')
    s.go(TALK, 'Brisac: three choices')
    s.choose(1, '"You saw Tomás on Sunday?"')
    s.go(TALK, 'Brisac again')
    s.choose(0, '"What plans?"')
    s.choose(1, '"And the fishermen?"')
    s.go(PREV_PERSON, 'back to Inés')
    s.go(TALK, 'Inés')
    s.choose(0, 'ask about the mayor again: now it holds')
    s.go(TALK, 'Inés again')
    s.choose(1, 'read her the note: its condition holds')
    s.choose(1, '"What old game?"')
    s.go(TALK, 'the riddle again')
    s.choose(0, '"Under his desk?" ends the episode')

    s.episode_start(3)
    s.go((13, 4), 'meet Lefèvre and Inés on the quay')
    s.go(TALK, 'no pass: the fail text and picture')
    s.go(NEXT_PERSON, 'Inés')
    s.go(TALK, 'Inés gives the pass')
    s.raw('s 3 x', 'save in slot 3')
    episode3_from_pass(s)

    s.episode_start(4)
    episode4(s)

    s.episode_start(5)
    # The confirm that ends the load's wait is not acted on.
    s.raw('c 3 x Enter', 'load slot 3: back in episode 3 with the pass')
    s.at = HOME
    s.raw('snap:loaded', 'episode 3 again, from the saved game')
    episode3_from_pass(s)
    s.at = HOME
    episode4(s)
    s.at = HOME
    s.go((12, 4), 'meet Tomás and Pépin')
    s.go(NEXT_PERSON, 'Pépin')
    s.go(TALK, 'the lamp is not lit yet: the fail text')
    s.go(PREV_PERSON, 'back to Tomás')
    s.go(TALK, 'the dark lamp: two choices')
    s.choose(1, '"Why was it ever put out?"')
    s.go(TALK, 'the dark lamp again')
    s.choose(0, '"Light it!": the animation starts from the dark lamp')
    s.choose(0, 'signal the fleet')
    s.choose(1, '"Will Brisac listen to us?"')
    s.go(NEXT_PERSON, 'Pépin')
    s.go(TALK, 'now the lamp is lit')
    s.choose(0, '"Can you see the boats?"')
    s.go(PREV_PERSON, 'back to Tomás')
    s.go(TALK, 'Tomás again')
    s.choose(0, 'to the square, which ends the episode')

    s.episode_start(6)
    s.go((14, 8), 'meet Marguerite, Brisac and Tomás')
    s.go(NEXT_PERSON, 'Brisac')
    s.go(TALK, 'the notice is not read yet: the fail text')
    s.go(NEXT_PERSON, 'Tomás')
    s.go(TALK, 'Tomás waits: one choice')
    s.choose(0, '"Are all the boats home?"')
    s.go(PREV_PERSON, 'back to Brisac')
    s.go(PREV_PERSON, 'back to Marguerite')
    s.go(TALK, 'Marguerite switches the notice, the clock and the post office on')
    s.go(TALK, 'Marguerite: two choices')
    s.choose(1, 'the post office: its condition fails, it is not looked at yet')
    s.go(TALK, 'Marguerite again')
    s.choose(0, '"And Tomás\'s hat?"')
    s.go((9, 31), 'the notice: a text')
    s.go((6, 19), 'the clock: a text')
    s.go((3, 5), 'the post office: a text')
    s.go(TALK, 'Marguerite again')
    s.choose(1, 'the post office: now it holds')
    s.go(NEXT_PERSON, 'Brisac')
    s.go(TALK, 'caught: three choices')
    s.choose(2, '"Give back the tide map.": Brisac\'s last word sends you to Tomás')
    s.go(NEXT_PERSON, 'Tomás')
    s.go(TALK, 'Tomás asks for the key: one choice')
    s.choose(0, 'turn the brass key: the clock runs again, picture 13 ends the story')
    s.raw('snap:end Esc', 'the last picture, then Esc')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for mode, name, how in (('keys', 'walkthrough.txt', ''),
                            ('clicks', 'walkthrough-clicks.txt', ', clicking each cell'),
                            ('mixed', 'walkthrough-mixed.txt', ' with keys, clicks and the stick')):
        s = Script(mode)
        plan(s)
        with open(os.path.join(here, name), 'w', encoding='utf-8') as f:
            f.write('// The demo story from the title page to its end%s. Written by '
                    'make_walkthrough.py.\n' % how)
            f.write('\n'.join(s.lines) + '\n')


main()

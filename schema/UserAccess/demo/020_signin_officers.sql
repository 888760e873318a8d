-- Rights of the demo sign-in officers (see EMPMAST/demo/020_signin_officers.sql).

INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES
  ('9001', 'JAIL', 'JAILTRANS', 'RUN', 'FA', '2wpdBz1skZKBqRNk8Df8vp'),
  ('9001', 'JAIL', 'JAILTRANS', 'MARK_COMPLETE', 'FA', '0TDEe9fvktbS|dixmy1ZTg'),
  ('9001', 'JAIL', 'JAILTRANS', 'MARK_CANCEL', 'FA', '33QNK8svkp74A101n6kH8{'),
  ('9001', 'JAIL', 'JAILTRANS', 'EDIT', 'FA', '0gGVlBSmTJjPkklTIjUpqr'),
  ('9001', 'JAIL', 'ALL_APPS', 'VIEWJUV', 'FA', '0O|ZV1UBzbF9uE0MFOlbiF'),
  ('9001', 'RMS', 'ALL_APPS', 'VIEWJUV', 'FA', '1{t7UzgDuPAQifwDk7hoZ5'),
  ('9002', 'JAIL', 'JAILTRANS', 'RUN', 'LA', '24aoW2eXdEa48pipuGVC76'),
  ('9002', 'JAIL', 'JAILTRANS', 'MARK_COMPLETE', 'LA', '3vWlrAK0456ScFbZviHjDi'),
  ('9002', 'JAIL', 'JAILTRANS', 'MARK_CANCEL', 'LA', '2BRbyUMcu0XkONdq6JsMUy'),
  ('9002', 'JAIL', 'JAILTRANS', 'EDIT', 'LA', '1mfkpAs6W04XZjff0vc6IK'),
  ('9002', 'JAIL', 'ALL_APPS', 'VIEWJUV', 'FA', '2dXpJRu5GWdaiKRM{OglBg'),
  ('9002', 'RMS', 'ALL_APPS', 'VIEWJUV', 'FA', '2d{JZ4lUbNi7NXzVMdUpH9'),
  ('9003', 'JAIL', 'JAILTRANS', 'RUN', 'XX', '3P73ckUOQknleRDi9vudHn'),
  ('9004', 'JAIL', 'JAILTRANS', 'RUN', 'FA', '0I1xglGxIUjf3FtPb9inDW'),
  ('9004', 'JAIL', 'JAILTRANS', 'MARK_COMPLETE', 'FA', '2UODAT|9VLtxaTXeK0uM9F'),
  ('9004', 'JAIL', 'JAILTRANS', 'MARK_CANCEL', 'FA', '02T32Dpvf{a7UvShDe5OYR'),
  ('9004', 'JAIL', 'JAILTRANS', 'EDIT', 'FA', '2n2zuOBN3uwwSidL7FfjA4'),
  ('9004', 'JAIL', 'ALL_APPS', 'VIEWJUV', 'XX', '3FdzjyNwelASmYp890G3Mx'),
  ('9001', 'JAIL', 'KARROW', 'ADD_KEEP_FROM', 'FA', 'o9wsMTVflqwhJeMHUkcfUl'),
  ('9002', 'JAIL', 'KARROW', 'ADD_KEEP_FROM', 'LA', 'ECbQPkaRq2YjLuOH9EfzBu'),
  ('9004', 'JAIL', 'KARROW', 'ADD_KEEP_FROM', 'FA', 'zG9elYd7FphYVyjcYJtbkD');

-- The legacy access column of the movement module, for a calling module.
INSERT INTO Access_Map (Access_Column, Suite, Module, Section) VALUES ('JAILTRANS', 'JAIL', 'JAILTRANS', 'RUN');
